// DirectPlay 8 as the engine's network module calls it: a peer that hosts or joins one
// session over TCP/IP, and the addresses that say where.
//
// Our own small protocol over POSIX TCP sockets (internal/wire.h). A connecting peer sends
// a hello with its application GUID; the host refuses another GUID, then sends a random
// challenge, and the peer answers with a keyed hash (libsodium's crypto_auth) of the
// challenge under a key derived from the session password, so the password never travels
// or reaches a log. Only then is the peer offered to the message handler and admitted.
// Every message size is checked; a peer that sends anything else, stays silent past the
// hello time-out or closes mid-hello is dropped.
//
// Each initialised peer runs one network thread, which owns every socket of the peer and
// calls the message handler: messages arrive on that thread, one at a time, never while a
// lock of the peer is held. Close (and the last Release) stop the thread: once Close has
// returned, no handler call is running and none will come. The handler must not call
// Close or Release the last reference. Other calls are thread-safe.
//
// The interfaces are abstract classes of COM's shape (not in vtable order), created with
// CoCreateInstance(CLSID_DirectPlay8Peer / CLSID_DirectPlay8Address, ...) and gone at
// their last Release.
#pragma once

#include <cstdint>

#include "win32/win32.h"

// ---------------------------------------------------------------------------------------
// Results, in DirectPlay's facility. The engine relies on DPNERR_INVALIDPASSWORD's value.

inline constexpr HRESULT MakeDirectPlayError(std::uint32_t code) {
    return static_cast<HRESULT>(0x80158000u | code);
}
inline constexpr HRESULT DPN_OK = S_OK;
inline constexpr HRESULT DPNERR_GENERIC = E_FAIL;
inline constexpr HRESULT DPNERR_INVALIDPARAM = E_INVALIDARG;
inline constexpr HRESULT DPNERR_OUTOFMEMORY = E_OUTOFMEMORY;
inline constexpr HRESULT DPNERR_UNSUPPORTED = E_NOTIMPL;                // a form we do not offer
inline constexpr HRESULT DPNERR_ADDRESSING = MakeDirectPlayError(0x10); // a needed part missing
inline constexpr HRESULT DPNERR_ALREADYCONNECTED = MakeDirectPlayError(0x50);
inline constexpr HRESULT DPNERR_ALREADYINITIALIZED = MakeDirectPlayError(0x60);
inline constexpr HRESULT DPNERR_HOSTREJECTEDCONNECTION = MakeDirectPlayError(0x290);
inline constexpr HRESULT DPNERR_INVALIDAPPLICATION = MakeDirectPlayError(0x1B0); // other GUID
inline constexpr HRESULT DPNERR_INVALIDDEVICEADDRESS = MakeDirectPlayError(0x1E0);
inline constexpr HRESULT DPNERR_INVALIDHOSTADDRESS = MakeDirectPlayError(0x1F0);
inline constexpr HRESULT DPNERR_INVALIDPASSWORD = MakeDirectPlayError(0x410);
inline constexpr HRESULT DPNERR_INVALIDURL = MakeDirectPlayError(0x420);
inline constexpr HRESULT DPNERR_NOCONNECTION = MakeDirectPlayError(0x360); // refused or broken
inline constexpr HRESULT DPNERR_SESSIONFULL = MakeDirectPlayError(0x4A0);
inline constexpr HRESULT DPNERR_TIMEDOUT = MakeDirectPlayError(0x550);
inline constexpr HRESULT DPNERR_UNINITIALIZED = MakeDirectPlayError(0x580);
inline constexpr HRESULT DPNERR_USERCANCEL = MakeDirectPlayError(0x5A0); // Close during Connect
static_assert(DPNERR_INVALIDPASSWORD == static_cast<HRESULT>(0x80158410u));

// ---------------------------------------------------------------------------------------
// Classes and interfaces. The class and interface ids are this layer's own; the TCP/IP
// provider's id is the one the provider URL names.

inline constexpr GUID CLSID_DirectPlay8Peer = {
    0x564C4B41u, 0x5038, 0x4450, {0x4C, 0x41, 0x59, 0x38, 0x50, 0x45, 0x45, 0x52}};
inline constexpr GUID IID_IDirectPlay8Peer = {
    0x564C4B42u, 0x5038, 0x4450, {0x4C, 0x41, 0x59, 0x38, 0x50, 0x45, 0x45, 0x52}};
inline constexpr GUID CLSID_DirectPlay8Address = {
    0x564C4B43u, 0x5038, 0x4450, {0x4C, 0x41, 0x59, 0x38, 0x41, 0x44, 0x44, 0x52}};
inline constexpr GUID IID_IDirectPlay8Address = {
    0x564C4B44u, 0x5038, 0x4450, {0x4C, 0x41, 0x59, 0x38, 0x41, 0x44, 0x44, 0x52}};
inline constexpr GUID CLSID_DP8SP_TCPIP = {
    0xEBFE7BA0u, 0x628D, 0x11D2, {0xAE, 0x0F, 0x00, 0x60, 0x97, 0xB0, 0x14, 0x11}};

// ---------------------------------------------------------------------------------------
// Addresses: a service provider and its components.

inline constexpr DWORD DPNA_DATATYPE_STRING = 0x1; // UTF-16 with its zero; size in bytes
inline constexpr DWORD DPNA_DATATYPE_DWORD = 0x2;

// The provider comes from the URL only.
inline constexpr const WCHAR* DPNA_KEY_HOSTNAME = u"hostname"; // a string, at most 255 units
inline constexpr const WCHAR* DPNA_KEY_PORT = u"port";         // a DWORD, at most 65535

class IDirectPlay8Address : public IUnknown {
public:
    // Replaces every component with those of a URL of the form
    // "x-directplay:/provider=%7B<guid>%7D[;hostname=<name>][;port=<number>]" (values
    // %-escaped). DPNERR_INVALIDURL for any other form, another key or a bad value (the
    // address is then unchanged).
    virtual HRESULT BuildFromURLA(CHAR* url) = 0;
    // A new address with the same components.
    virtual HRESULT Duplicate(IDirectPlay8Address** copy) = 0;
    // Sets one of the two components above (replacing its value). DPNERR_INVALIDPARAM for
    // another key, another data type, a size that does not fit the type, a string without
    // its final zero or with one inside, or a value out of range.
    virtual HRESULT AddComponent(const WCHAR* name, const void* data, DWORD dataSize,
                                 DWORD dataType) = 0;

protected:
    ~IDirectPlay8Address() = default;
};

// ---------------------------------------------------------------------------------------
// Sessions and players.

using DPNID = DWORD;
using DPNHANDLE = DWORD;

inline constexpr DWORD DPNSESSION_MIGRATE_HOST = 0x4;     // accepted; the host never moves
inline constexpr DWORD DPNSESSION_REQUIREPASSWORD = 0x80; // pwszPassword must be given

struct DPN_APPLICATION_DESC {
    DWORD dwSize; // sizeof(DPN_APPLICATION_DESC)
    DWORD dwFlags;
    GUID guidApplication;
    DWORD dwMaxPlayers;           // 0: no limit of its own (the layer admits 64 peers at most)
    const WCHAR* pwszSessionName; // may be null; at most 255 units
    const WCHAR* pwszPassword;    // with DPNSESSION_REQUIREPASSWORD only; at most 255 units
};

inline constexpr DWORD DPNINFO_NAME = 0x1;

struct DPN_PLAYER_INFO {
    DWORD dwSize;          // sizeof(DPN_PLAYER_INFO)
    DWORD dwInfoFlags;     // DPNINFO_NAME is the only field offered
    const WCHAR* pwszName; // at most 255 units; null reads as an empty name
};

// Security descriptions and credentials are not offered: both must be null.
struct DPN_SECURITY_DESC;
struct DPN_SECURITY_CREDENTIALS;

// ---------------------------------------------------------------------------------------
// Messages to the handler (each a structure starting with its dwSize).

inline constexpr DWORD DPN_MSGID_CREATE_PLAYER = 0xFFFF0007u;
inline constexpr DWORD DPN_MSGID_DESTROY_PLAYER = 0xFFFF0009u;
inline constexpr DWORD DPN_MSGID_INDICATE_CONNECT = 0xFFFF000Eu;
inline constexpr DWORD DPN_MSGID_TERMINATE_SESSION = 0xFFFF0016u;

// Host: a peer with the right application and password asks to join. A failed result from
// the handler refuses it (DPNERR_HOSTREJECTEDCONNECTION at the peer's Connect).
struct DPNMSG_INDICATE_CONNECT {
    DWORD dwSize;
    const WCHAR* pwszName; // the peer's name, valid during the call
};

// Host: a peer was admitted as player dpnidPlayer.
struct DPNMSG_CREATE_PLAYER {
    DWORD dwSize;
    DPNID dpnidPlayer;
};

inline constexpr DWORD DPNDESTROYPLAYERREASON_NORMAL = 0x1;         // it closed its end
inline constexpr DWORD DPNDESTROYPLAYERREASON_CONNECTIONLOST = 0x2; // it broke the protocol

// Host: an admitted player left.
struct DPNMSG_DESTROY_PLAYER {
    DWORD dwSize;
    DPNID dpnidPlayer;
    DWORD dwReason;
};

// Joined peer: the host ended the session or the connection broke; the peer stays
// initialised and may Close and join again.
struct DPNMSG_TERMINATE_SESSION {
    DWORD dwSize;
    HRESULT hResultCode; // DPNERR_NOCONNECTION
};

using PFNDPNMESSAGEHANDLER = HRESULT (*)(void* context, DWORD messageId, void* message);

// ---------------------------------------------------------------------------------------
// The peer.

inline constexpr DWORD DPNSETPEERINFO_SYNC = 0x80000000u;
inline constexpr DWORD DPNHOST_OKTOPROMPTFORADDRESSING = 0x1; // accepted; nothing prompts
inline constexpr DWORD DPNCONNECT_SYNC = 0x80000000u;
inline constexpr DWORD DPNCONNECT_OKTOPROMPTFORADDRESSING = 0x1; // accepted; nothing prompts

class IDirectPlay8Peer : public IUnknown {
public:
    // Starts the peer's network thread; `flags` must be 0. DPNERR_ALREADYINITIALIZED until
    // Close.
    virtual HRESULT Initialize(void* context, PFNDPNMESSAGEHANDLER handler, DWORD flags) = 0;
    // The name the peer shows when it joins. DPNSETPEERINFO_SYNC only.
    virtual HRESULT SetPeerInfo(const DPN_PLAYER_INFO* info, void* asyncContext,
                                DPNHANDLE* asyncHandle, DWORD flags) = 0;
    // Listens on the device's "port" (absent or 0: a free port the system picks) at its
    // "hostname", a local address such as "0.0.0.0" (absent: 127.0.0.1, so the session is
    // only reachable from this machine unless the host asks). One TCP/IP device.
    // DPNERR_INVALIDDEVICEADDRESS when the address cannot be listened on.
    virtual HRESULT Host(const DPN_APPLICATION_DESC* description, IDirectPlay8Address** devices,
                         DWORD deviceCount, const DPN_SECURITY_DESC* security,
                         const DPN_SECURITY_CREDENTIALS* credentials, void* playerContext,
                         DWORD flags) = 0;
    // Joins the host at the host address's "hostname" and "port" (both needed, else
    // DPNERR_ADDRESSING) with the description's application GUID and password; returns
    // when the host has admitted or refused the peer, or after the connect time-out (5 s,
    // DPNERR_TIMEDOUT). Synchronous only; no user connect data; the device address is a
    // TCP/IP provider without a port (the local port is the system's choice).
    // DPNERR_NOCONNECTION: nobody listens or the host broke the protocol;
    // DPNERR_INVALIDAPPLICATION, DPNERR_INVALIDPASSWORD, DPNERR_HOSTREJECTEDCONNECTION,
    // DPNERR_SESSIONFULL: the host's refusals.
    virtual HRESULT Connect(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* host,
                            IDirectPlay8Address* device, const DPN_SECURITY_DESC* security,
                            const DPN_SECURITY_CREDENTIALS* credentials,
                            const void* userConnectData, DWORD userConnectDataSize,
                            void* playerContext, void* asyncContext, DPNHANDLE* asyncHandle,
                            DWORD flags) = 0;
    // Ends the session (the other side sees the connection end), stops the network thread
    // and leaves the peer uninitialised; `flags` must be 0. No message is sent to the
    // handler while closing. DPNERR_UNINITIALIZED when not initialised.
    virtual HRESULT Close(DWORD flags) = 0;

protected:
    ~IDirectPlay8Peer() = default;
};
