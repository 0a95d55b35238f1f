#include "frame/network.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include "dplay8/dplay8.h"
#include "frame/log.h"
#include "frame/message_box.h"
#include "win32/win32.h"

namespace {

// The program's application GUID: the same in every copy, so only copies of this program
// find each other.
constexpr GUID kApplicationGuid = {
    0x4D2E1B60u, 0x8C3A, 0x4F7D, {0x9A, 0x15, 0x6B, 0x0E, 0x52, 0xC4, 0x77, 0x31}};

constexpr char kProviderUrl[] = "x-directplay:/provider=%7BEBFE7BA0-628D-11D2-AE0F-006097B01411%7D";

struct NetworkBlock {
    IDirectPlay8Peer* peer;
    IDirectPlay8Address* deviceAddress;
    IDirectPlay8Address* hostAddress;
    HANDLE thread;
    HANDLE readyEvent; // set by the thread once the peer is made (or could not be)
    HANDLE stopEvent;  // set by the stop step after clearing the run flag
    std::atomic<int> run;
    int peerMissing; // the thread could not make the peer: the start step shows the box
    // Read by the message handler on the platform's network thread.
    std::atomic<int> host;
    int finished;
    std::atomic<int> session;
    char error[kNetworkErrorBytes];
};

NetworkBlock g_network = {};

// ---------------------------------------------------------------------------------------
// Texts.

void SetError(const char* call, const char* text) {
    std::snprintf(g_network.error, sizeof g_network.error, "%s", text);
    Log("■ MirelNetwork::%s : ERROR\n", call);
}

// The text in the system's code page as a wide string with its zero; an empty one for null.
std::vector<WCHAR> ToWide(const char* text) {
    if (text == nullptr) {
        return std::vector<WCHAR>(1, u'\0');
    }
    const int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::vector<WCHAR> wide(units > 0 ? static_cast<std::size_t>(units) : 1, u'\0');
    if (units > 0) {
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), units);
    }
    return wide;
}

// Zeroes a text that held a password.
void Wipe(std::vector<WCHAR>& text) {
    volatile WCHAR* units = text.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        units[i] = u'\0';
    }
}

// ---------------------------------------------------------------------------------------
// The peer.

// Messages arrive on the platform's network thread. The platform has already checked a
// joining peer's application GUID and password; this program admits it only while it hosts
// a session that started successfully.
HRESULT MessageHandler(void* /*context*/, DWORD messageId, void* message) {
    switch (messageId) {
    case DPN_MSGID_INDICATE_CONNECT: {
        const auto* indicate = static_cast<const DPNMSG_INDICATE_CONNECT*>(message);
        if (indicate == nullptr || indicate->dwSize != sizeof *indicate ||
            g_network.host.load() == 0) {
            return DPNERR_HOSTREJECTEDCONNECTION;
        }
        return DPN_OK;
    }
    case DPN_MSGID_TERMINATE_SESSION:
        // The host has gone: the session is over until this peer joins another.
        g_network.session = 0;
        return DPN_OK;
    default:
        return DPN_OK;
    }
}

void ReleaseAddresses() {
    if (g_network.deviceAddress != nullptr) {
        g_network.deviceAddress->Release();
        g_network.deviceAddress = nullptr;
    }
    if (g_network.hostAddress != nullptr) {
        g_network.hostAddress->Release();
        g_network.hostAddress = nullptr;
    }
}

// A new device address from the TCP/IP provider URL, replacing the one of an earlier call.
void MakeDeviceAddress(const char* call) {
    ReleaseAddresses();
    if (FAILED(CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IDirectPlay8Address,
                                reinterpret_cast<void**>(&g_network.deviceAddress)))) {
        g_network.deviceAddress = nullptr;
        SetError(call, "DirectPlay8Addressオブジェクトの生成に失敗しました");
    }
    char url[sizeof kProviderUrl];
    std::snprintf(url, sizeof url, "%s", kProviderUrl);
    if (g_network.deviceAddress == nullptr || FAILED(g_network.deviceAddress->BuildFromURLA(url))) {
        SetError(call, "サービスプロバイダーのURLの設定に失敗しました");
    }
}

void SetPlayerName(const char* call, const char* playerName) {
    std::vector<WCHAR> name = ToWide(playerName);
    DPN_PLAYER_INFO info = {};
    info.dwSize = sizeof info;
    info.dwInfoFlags = DPNINFO_NAME;
    info.pwszName = name.data();
    if (g_network.peer == nullptr ||
        FAILED(g_network.peer->SetPeerInfo(&info, nullptr, nullptr, DPNSETPEERINFO_SYNC))) {
        SetError(call, "プレイヤー情報の設定に失敗しました");
    }
}

HRESULT AddPort(IDirectPlay8Address* address, int port) {
    const DWORD value = static_cast<DWORD>(port);
    return address == nullptr
               ? DPNERR_INVALIDPARAM
               : address->AddComponent(DPNA_KEY_PORT, &value, sizeof value, DPNA_DATATYPE_DWORD);
}

// Starts a session call: finished flag 0, error text cleared.
void BeginCall() {
    g_network.finished = 0;
    g_network.error[0] = '\0';
}

// The network thread: makes and initialises the peer in its own COM apartment, keeps it
// until the module stops, then closes and releases it there.
DWORD NetworkThread(LPVOID /*parameter*/) {
    CoInitialize(nullptr);
    if (FAILED(CoCreateInstance(CLSID_DirectPlay8Peer, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IDirectPlay8Peer, reinterpret_cast<void**>(&g_network.peer)))) {
        g_network.peer = nullptr;
        g_network.peerMissing = 1;
        Log("  Error Can't Create DirectPlayPeer Object\n");
        Log("    [ DirectX8.1以降をインストールしてください。 ]\n");
    } else {
        Log("  ■ Create DirectPlayPeer Object\n");
        if (FAILED(g_network.peer->Initialize(nullptr, MessageHandler, 0))) {
            Log("  Error Can't Initialize DirectPlayPeer Object\n");
        } else {
            Log("  ■ Initialize DirectPlayPeer Object\n");
        }
    }
    SetEvent(g_network.readyEvent);
    while (g_network.run.load() != 0) {
        WaitForSingleObject(g_network.stopEvent, INFINITE);
    }
    ReleaseDirectPlayPeer();
    CoUninitialize();
    return 0;
}

void CloseEvents() {
    for (HANDLE* event : {&g_network.readyEvent, &g_network.stopEvent}) {
        if (*event != nullptr) {
            CloseHandle(*event);
            *event = nullptr;
        }
    }
}

} // namespace

int InitializeDirectPlay() {
    Log("\n============================================== Initialize DirectPlay\n");
    if (g_network.thread != nullptr) {
        return 1; // already running
    }
    g_network.peerMissing = 0;
    g_network.finished = 1;
    g_network.error[0] = '\0';
    g_network.readyEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_network.stopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_network.run = 1;
    if (g_network.readyEvent != nullptr && g_network.stopEvent != nullptr) {
        g_network.thread = CreateThread(nullptr, 0, NetworkThread, nullptr, 0, nullptr);
    }
    if (g_network.thread == nullptr) {
        Log("  Error Can't Start Network Thread\n");
        g_network.run = 0;
        CloseEvents();
        return 1;
    }
    // The thread's end also ends the wait, should it never signal.
    const HANDLE waits[] = {g_network.readyEvent, g_network.thread};
    WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    if (g_network.peerMissing != 0) {
        ErrorBox(MB_ICONERROR, "Error",
                 "DirectX8.1が正しくインストールされていない可能性があります");
    }
    return 1;
}

void DestroyDirectPlay() {
    Log("\n============================================== Destroy DirectPlay\n");
    if (g_network.thread == nullptr) {
        return;
    }
    g_network.run = 0;
    SetEvent(g_network.stopEvent);
    WaitForSingleObject(g_network.thread, INFINITE);
    CloseHandle(g_network.thread);
    g_network.thread = nullptr;
    CloseEvents();
}

void CreateSession(const char* playerName, const char* sessionName, int port,
                   const char* password) {
    constexpr const char* kCall = "CreateSession";
    BeginCall();
    SetPlayerName(kCall, playerName);
    MakeDeviceAddress(kCall);

    std::vector<WCHAR> session = ToWide(sessionName);
    std::vector<WCHAR> secret = ToWide(password);
    DPN_APPLICATION_DESC description = {};
    description.dwSize = sizeof description;
    description.dwFlags = DPNSESSION_MIGRATE_HOST;
    description.guidApplication = kApplicationGuid;
    description.dwMaxPlayers = 0;
    description.pwszSessionName = session.data();
    if (password != nullptr) {
        description.dwFlags |= DPNSESSION_REQUIREPASSWORD;
        description.pwszPassword = secret.data();
    }
    if (port != 0 && FAILED(AddPort(g_network.deviceAddress, port))) {
        SetError(kCall, "ポートの設定に失敗しました");
    }
    // Peers may arrive as soon as the host listens, before Host has returned; a failed Host
    // leaves the flag as it was (an earlier session may still be running).
    const int wasHost = g_network.host.exchange(1);
    IDirectPlay8Address* devices[] = {g_network.deviceAddress};
    const bool hosted = g_network.peer != nullptr && g_network.deviceAddress != nullptr &&
                        SUCCEEDED(g_network.peer->Host(&description, devices, 1, nullptr, nullptr,
                                                       nullptr, DPNHOST_OKTOPROMPTFORADDRESSING));
    Wipe(secret);
    if (hosted) {
        g_network.session = 1;
    } else {
        g_network.host = wasHost;
        SetError(kCall, "ホストの作成に失敗しました");
    }
    g_network.finished = 1;
}

void ConnectSession(const char* playerName, const char* /*sessionName*/, int port,
                    const char* hostName, const char* password) {
    constexpr const char* kCall = "ConnectSession";
    BeginCall();
    SetPlayerName(kCall, playerName);
    MakeDeviceAddress(kCall);

    if (g_network.deviceAddress == nullptr ||
        FAILED(g_network.deviceAddress->Duplicate(&g_network.hostAddress))) {
        g_network.hostAddress = nullptr;
        SetError(kCall, "HostAddressの生成に失敗しました");
    }
    std::vector<WCHAR> host = ToWide(hostName);
    if (hostName == nullptr || g_network.hostAddress == nullptr ||
        FAILED(g_network.hostAddress->AddComponent(DPNA_KEY_HOSTNAME, host.data(),
                                                   static_cast<DWORD>(host.size() * sizeof(WCHAR)),
                                                   DPNA_DATATYPE_STRING))) {
        SetError(kCall, "IPアドレスの設定に失敗しました");
    }
    // The port is the host's: the local end of the connection is the system's choice.
    if (port != 0 && FAILED(AddPort(g_network.hostAddress, port))) {
        SetError(kCall, "ポートの設定に失敗しました");
    }

    std::vector<WCHAR> secret = ToWide(password);
    DPN_APPLICATION_DESC description = {};
    description.dwSize = sizeof description;
    description.guidApplication = kApplicationGuid;
    if (password != nullptr) {
        description.dwFlags = DPNSESSION_REQUIREPASSWORD;
        description.pwszPassword = secret.data();
    }
    HRESULT result = DPNERR_NOCONNECTION;
    if (g_network.peer != nullptr && g_network.hostAddress != nullptr &&
        g_network.deviceAddress != nullptr) {
        result = g_network.peer->Connect(
            &description, g_network.hostAddress, g_network.deviceAddress, nullptr, nullptr, nullptr,
            0, nullptr, nullptr, nullptr, DPNCONNECT_SYNC | DPNCONNECT_OKTOPROMPTFORADDRESSING);
    }
    Wipe(secret);
    if (result == DPNERR_INVALIDPASSWORD) {
        SetError(kCall, "パスワードが間違っていますしました");
    } else if (FAILED(result)) {
        SetError(kCall, "接続に失敗しました");
    } else {
        g_network.session = 1;
    }
    g_network.finished = 1;
}

void DisconnectSession() {
    constexpr const char* kCall = "DisconnectSession";
    g_network.host = 0;
    g_network.session = 0;
    BeginCall();
    if (g_network.peer == nullptr || FAILED(g_network.peer->Close(0))) {
        SetError(kCall, "DirectPlayのクローズに失敗しました");
    }
    if (g_network.peer == nullptr ||
        FAILED(g_network.peer->Initialize(nullptr, MessageHandler, 0))) {
        SetError(kCall, "DirectPlayの初期化に失敗しました");
    }
    ReleaseAddresses();
    g_network.finished = 1;
}

int GetNetworkError(char* text) {
    if (text != nullptr) {
        std::snprintf(text, kNetworkErrorBytes, "%s", g_network.error);
    }
    return g_network.finished;
}

int IsSessionActive() {
    return g_network.session.load();
}

void ReleaseDirectPlayPeer() {
    g_network.host = 0;
    g_network.session = 0;
    ReleaseAddresses();
    if (g_network.peer != nullptr) {
        g_network.peer->Close(0);
        g_network.peer->Release();
        g_network.peer = nullptr;
        Log("  ■ Release DirectPlayPeer Object\n");
    }
}
