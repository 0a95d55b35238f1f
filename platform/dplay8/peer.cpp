// The peer's calls: argument checks, the TCP/IP device and host addresses, and the hand-over
// of hosting and joining to the network thread.

#include <cstring>

#include "address.h"
#include "password_proof.h"
#include "peer.h"
#include "test_switches.h"
#include "win32/platform_text.h"

namespace dplay8_internal {
namespace {

constexpr DWORD kSupportedSessionFlags = DPNSESSION_MIGRATE_HOST | DPNSESSION_REQUIREPASSWORD;
constexpr std::size_t kMaxTextUnits = 255;
constexpr const char* kDefaultHostAddress = "127.0.0.1";

// A caller's text of at most kMaxTextUnits units; false when it is longer. Reads no unit
// past the zero that ends it.
bool ReadBoundedText(const WCHAR* text, std::u16string* out) {
    out->clear();
    if (text == nullptr) {
        return true;
    }
    // Exactly 255 units pass, because the zero at index 255 ends the loop first. With 256 units,
    // index 255 still holds text and the call fails.
    for (std::size_t i = 0; text[i] != u'\0'; ++i) {
        if (i == kMaxTextUnits) {
            out->clear();
            return false;
        }
        out->push_back(text[i]);
    }
    return true;
}

// Zeroes a text that held a password before it is freed.
void Wipe(std::u16string* text) {
    // Through a volatile pointer the compiler may not drop the writes, although the text is not
    // read again.
    volatile char16_t* units = text->data();
    for (std::size_t i = 0; i < text->size(); ++i) {
        units[i] = u'\0';
    }
    text->clear();
}

// The key of the description's password: the empty password without
// DPNSESSION_REQUIREPASSWORD. False for a required but missing or too long password.
bool PasswordKeyOf(const DPN_APPLICATION_DESC& description, PasswordKey* key) {
    if ((description.dwFlags & DPNSESSION_REQUIREPASSWORD) == 0) {
        *key = PasswordKey(u"");
        return true;
    }
    std::u16string password;
    const bool fits =
        description.pwszPassword != nullptr && ReadBoundedText(description.pwszPassword, &password);
    if (fits) {
        *key = PasswordKey(password);
    }
    Wipe(&password);
    return fits;
}

bool IsTcpIpProvider(const AddressParts& parts) {
    return parts.hasProvider && parts.provider == CLSID_DP8SP_TCPIP;
}

} // namespace

// Stops the network thread while the other members still exist, since a handler running on it may
// call back into this peer.
Peer::~Peer() {
    network_.reset();
}

HRESULT Peer::QueryInterface(REFIID interfaceId, LPVOID* object) {
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    if (interfaceId == IID_IDirectPlay8Peer || interfaceId == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectPlay8Peer*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Peer::Release() {
    // The count is kept in a local because the object may be gone by the return.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// Starts the network thread, which calls the handler with the caller's context. callMutex_ lets
// one of Initialize, Host, Connect and Close run at a time, while mutex_ guards the small state
// that SetPeerInfo and HostPort also use.
HRESULT Peer::Initialize(void* context, PFNDPNMESSAGEHANDLER handler, DWORD flags) {
    // Tested before callMutex_ is taken. Another thread may hold that mutex in Connect or Close
    // while it waits for the network thread, and a handler blocking on it here would leave both
    // stuck.
    if (OnNetworkThread()) {
        return DPNERR_GENERIC;
    }
    const std::lock_guard calls(callMutex_);
    if (handler == nullptr || flags != 0) {
        return DPNERR_INVALIDPARAM;
    }
    if (network_) {
        return DPNERR_ALREADYINITIALIZED;
    }
    if (ShouldFail(dplay8_testing::Call::Initialize) || !StartCrypto()) {
        return DPNERR_OUTOFMEMORY;
    }
    auto network = std::make_unique<NetworkThread>(
        [context, handler](DWORD messageId, void* message) {
            return handler(context, messageId, message);
        },
        HelloTimeout());
    // The new object is still local, so on failure the peer stays uninitialized and the call can
    // be repeated.
    if (!network->Started()) {
        return DPNERR_OUTOFMEMORY;
    }
    networkThreadId_ = network->Id();
    network_ = std::move(network);
    const std::lock_guard lock(mutex_);
    initialized_ = true;
    role_ = Role::kNone;
    return DPN_OK;
}

// Takes mutex_ but not callMutex_, so it does not wait for a Connect in progress. Connect copies
// the name when it starts, so a name set after that does not reach the running join.
HRESULT Peer::SetPeerInfo(const DPN_PLAYER_INFO* info, void* /*asyncContext*/,
                          DPNHANDLE* asyncHandle, DWORD flags) {
    if (asyncHandle != nullptr) {
        *asyncHandle = 0;
    }
    if (ShouldFail(dplay8_testing::Call::SetPeerInfo)) {
        return DPNERR_GENERIC;
    }
    if (info == nullptr || info->dwSize != sizeof(DPN_PLAYER_INFO) ||
        (info->dwInfoFlags & ~DPNINFO_NAME) != 0) {
        return DPNERR_INVALIDPARAM;
    }
    if (flags != DPNSETPEERINFO_SYNC) {
        return DPNERR_UNSUPPORTED;
    }
    std::u16string name;
    // Read before the lock is taken. A null name with DPNINFO_NAME set gives an empty text and so
    // clears the stored name.
    if ((info->dwInfoFlags & DPNINFO_NAME) != 0 && !ReadBoundedText(info->pwszName, &name)) {
        return DPNERR_INVALIDPARAM;
    }
    const std::lock_guard lock(mutex_);
    // Tests initialized_ rather than network_, because network_ changes under callMutex_, which is
    // not held here.
    if (!initialized_) {
        return DPNERR_UNINITIALIZED;
    }
    // Without DPNINFO_NAME the call succeeds and the stored name stays as it is.
    if ((info->dwInfoFlags & DPNINFO_NAME) != 0) {
        name_ = std::move(name);
    }
    return DPN_OK;
}

// Opens the listener on the caller's thread, so that a bad address or a port in use is reported by
// the return value, and then hands it to the network thread.
HRESULT Peer::Host(const DPN_APPLICATION_DESC* description, IDirectPlay8Address** devices,
                   DWORD deviceCount, const DPN_SECURITY_DESC* security,
                   const DPN_SECURITY_CREDENTIALS* credentials, void* /*playerContext*/,
                   DWORD flags) {
    if (OnNetworkThread()) {
        return DPNERR_GENERIC;
    }
    const std::lock_guard calls(callMutex_);
    if (ShouldFail(dplay8_testing::Call::Host)) {
        return DPNERR_INVALIDDEVICEADDRESS;
    }
    if (!network_) {
        return DPNERR_UNINITIALIZED;
    }
    {
        const std::lock_guard lock(mutex_);
        if (role_ != Role::kNone) {
            return DPNERR_ALREADYCONNECTED;
        }
    }
    // Malformed arguments give DPNERR_INVALIDPARAM here. The next check gives DPNERR_UNSUPPORTED
    // for well-formed requests that this peer does not serve, such as two devices or a security
    // description.
    if (description == nullptr || description->dwSize != sizeof(DPN_APPLICATION_DESC) ||
        (flags & ~DPNHOST_OKTOPROMPTFORADDRESSING) != 0 || devices == nullptr || deviceCount == 0) {
        return DPNERR_INVALIDPARAM;
    }
    if (security != nullptr || credentials != nullptr || deviceCount > 1 ||
        (description->dwFlags & ~kSupportedSessionFlags) != 0) {
        return DPNERR_UNSUPPORTED;
    }
    std::u16string sessionName;
    HostSettings settings;
    if (!ReadBoundedText(description->pwszSessionName, &sessionName) ||
        !PasswordKeyOf(*description, &settings.key)) {
        return DPNERR_INVALIDPARAM;
    }
    const Address* device = AsAddress(devices[0]);
    if (device == nullptr) {
        return DPNERR_INVALIDDEVICEADDRESS;
    }
    const AddressParts parts = device->Parts();
    // A device without a host name is accepted and gets the default below, but one whose name is
    // present and empty is an error.
    if (!IsTcpIpProvider(parts) || (parts.hasHostname && parts.hostname.empty())) {
        return DPNERR_INVALIDDEVICEADDRESS;
    }
    // Only this machine can reach the session unless the device names another address.
    const std::string bindHost =
        parts.hasHostname ? win32_internal::Utf16ToUtf8(parts.hostname) : kDefaultHostAddress;
    unsigned port = 0;
    // The first address that can be bound wins. Without a port in the device 0 is passed, the
    // system picks one, and ListenAt reports it in `port`.
    for (const SocketAddress& address :
         ResolveAddress(bindHost, parts.hasPort ? parts.port : 0, true)) {
        settings.listener = ListenAt(address, &port);
        if (settings.listener.Valid()) {
            break;
        }
    }
    if (!settings.listener.Valid()) {
        return DPNERR_INVALIDDEVICEADDRESS;
    }
    settings.application = description->guidApplication;
    settings.passwordRequired = (description->dwFlags & DPNSESSION_REQUIREPASSWORD) != 0;
    settings.maxPlayers = description->dwMaxPlayers;
    // Does not wait for the network thread. The socket is already listening, so peers that connect
    // in the meantime wait in its backlog.
    network_->StartHosting(std::move(settings));
    {
        const std::lock_guard lock(mutex_);
        role_ = Role::kHost;
        hostPort_ = static_cast<WORD>(port);
    }
    // The record notes that a password was required, not the password itself.
    dplay8_testing::HostRecord record;
    record.sessionFlags = description->dwFlags;
    record.application = description->guidApplication;
    record.sessionName = win32_internal::Utf16ToUtf8(sessionName);
    record.passwordGiven = (description->dwFlags & DPNSESSION_REQUIREPASSWORD) != 0;
    record.port = static_cast<WORD>(port);
    RecordHost(record);
    return DPN_OK;
}

// Checks the arguments, resolves the host and then blocks in Join until the host has answered or
// the deadline has passed. callMutex_ is held throughout, so a Close from another thread waits for
// the result.
HRESULT Peer::Connect(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* host,
                      IDirectPlay8Address* device, const DPN_SECURITY_DESC* security,
                      const DPN_SECURITY_CREDENTIALS* credentials, const void* userConnectData,
                      DWORD userConnectDataSize, void* /*playerContext*/, void* /*asyncContext*/,
                      DPNHANDLE* asyncHandle, DWORD flags) {
    if (asyncHandle != nullptr) {
        *asyncHandle = 0;
    }
    if (OnNetworkThread()) {
        return DPNERR_GENERIC;
    }
    const std::lock_guard calls(callMutex_);
    if (ShouldFail(dplay8_testing::Call::Connect)) {
        return DPNERR_NOCONNECTION;
    }
    if (!network_) {
        return DPNERR_UNINITIALIZED;
    }
    std::u16string name;
    {
        const std::lock_guard lock(mutex_);
        if (role_ != Role::kNone) {
            return DPNERR_ALREADYCONNECTED;
        }
        // Copied under the same lock as the role check, because SetPeerInfo can change name_ while
        // this call runs.
        name = name_;
    }
    if (description == nullptr || description->dwSize != sizeof(DPN_APPLICATION_DESC) ||
        (flags & ~(DPNCONNECT_SYNC | DPNCONNECT_OKTOPROMPTFORADDRESSING)) != 0) {
        return DPNERR_INVALIDPARAM;
    }
    // Only synchronous connects without security or connect data are served. That is why the
    // handle was set to 0 above: there is no operation to refer to later.
    if ((flags & DPNCONNECT_SYNC) == 0 || security != nullptr || credentials != nullptr ||
        userConnectData != nullptr || userConnectDataSize != 0) {
        return DPNERR_UNSUPPORTED;
    }
    JoinSettings settings;
    if (!PasswordKeyOf(*description, &settings.key)) {
        return DPNERR_INVALIDPARAM;
    }
    const Address* hostAddress = AsAddress(host);
    const Address* deviceAddress = AsAddress(device);
    if (hostAddress == nullptr || deviceAddress == nullptr) {
        return DPNERR_INVALIDPARAM;
    }
    const AddressParts deviceParts = deviceAddress->Parts();
    if (!IsTcpIpProvider(deviceParts)) {
        return DPNERR_INVALIDDEVICEADDRESS;
    }
    // A port of 0 means the same as none and is let through.
    if (deviceParts.hasHostname || (deviceParts.hasPort && deviceParts.port != 0)) {
        return DPNERR_UNSUPPORTED; // the local end is the system's choice
    }
    const AddressParts hostParts = hostAddress->Parts();
    // The host address may leave out its provider, unlike the device address, but it may not name
    // a different one.
    if (hostParts.hasProvider && hostParts.provider != CLSID_DP8SP_TCPIP) {
        return DPNERR_INVALIDHOSTADDRESS;
    }
    // Joining has no default host or port: a missing name, an empty name, a missing port or port 0
    // ends here.
    if (!hostParts.hasHostname || hostParts.hostname.empty() || !hostParts.hasPort ||
        hostParts.port == 0) {
        return DPNERR_ADDRESSING;
    }
    // The lookup can block, so it runs on the caller's thread and not in the network loop, where
    // it would hold up other work.
    settings.addresses =
        ResolveAddress(win32_internal::Utf16ToUtf8(hostParts.hostname), hostParts.port, false);
    if (settings.addresses.empty()) {
        return DPNERR_INVALIDHOSTADDRESS;
    }
    settings.application = description->guidApplication;
    settings.name = std::move(name);
    // Taken after the lookup, so time spent resolving the name does not count against the connect
    // time-out. All addresses share this one deadline.
    settings.deadline = Clock::now() + ConnectTimeout();
    const HRESULT result = network_->Join(std::move(settings));
    // After a failure the role stays kNone, so the caller may try Connect again or Host without
    // closing first.
    if (SUCCEEDED(result)) {
        const std::lock_guard lock(mutex_);
        role_ = Role::kJoined;
    }
    return result;
}

// Ends the network thread and returns the peer to its state before Initialize, which may then be
// called again. The stored name is lost too.
HRESULT Peer::Close(DWORD flags) {
    if (OnNetworkThread()) {
        return DPNERR_GENERIC;
    }
    const std::lock_guard calls(callMutex_);
    if (flags != 0) {
        return DPNERR_INVALIDPARAM;
    }
    if (!network_) {
        return DPNERR_UNINITIALIZED;
    }
    // Waits for the network thread to end, so mutex_ must not be held here: a handler still
    // running may need it for SetPeerInfo, and both threads would wait forever.
    network_.reset();
    networkThreadId_ = std::thread::id();
    {
        const std::lock_guard lock(mutex_);
        initialized_ = false;
        role_ = Role::kNone;
        name_.clear();
        hostPort_ = 0;
    }
    // The switch is asked only after the teardown, so a forced failure still leaves the peer
    // closed.
    return ShouldFail(dplay8_testing::Call::Close) ? DPNERR_GENERIC : DPN_OK;
}

WORD Peer::HostPort() const {
    const std::lock_guard lock(mutex_);
    return hostPort_;
}

// Gives null for a null pointer and for an implementation of the interface other than Peer.
Peer* AsPeer(IDirectPlay8Peer* peer) {
    return dynamic_cast<Peer*>(peer);
}

HRESULT CreatePeer(REFIID interfaceId, LPVOID* object) {
    if (ShouldFail(dplay8_testing::Call::CreatePeer)) {
        return REGDB_E_CLASSNOTREG;
    }
    auto* peer = new Peer();
    const HRESULT result = peer->QueryInterface(interfaceId, object);
    // Gives up the creation reference. After a successful query the caller holds the only one
    // left; after a failed one this deletes the peer.
    peer->Release();
    return result;
}

} // namespace dplay8_internal
