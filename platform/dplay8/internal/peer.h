// The peer object: its calls, checked and turned into work for its network thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "dplay8/dplay8.h"
#include "network_thread.h"

namespace dplay8_internal {

class Peer final : public IDirectPlay8Peer {
public:
    Peer() = default;

    HRESULT QueryInterface(REFIID interfaceId, LPVOID* object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT Initialize(void* context, PFNDPNMESSAGEHANDLER handler, DWORD flags) override;
    HRESULT SetPeerInfo(const DPN_PLAYER_INFO* info, void* asyncContext, DPNHANDLE* asyncHandle,
                        DWORD flags) override;
    HRESULT Host(const DPN_APPLICATION_DESC* description, IDirectPlay8Address** devices,
                 DWORD deviceCount, const DPN_SECURITY_DESC* security,
                 const DPN_SECURITY_CREDENTIALS* credentials, void* playerContext,
                 DWORD flags) override;
    HRESULT Connect(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* host,
                    IDirectPlay8Address* device, const DPN_SECURITY_DESC* security,
                    const DPN_SECURITY_CREDENTIALS* credentials, const void* userConnectData,
                    DWORD userConnectDataSize, void* playerContext, void* asyncContext,
                    DPNHANDLE* asyncHandle, DWORD flags) override;
    HRESULT Close(DWORD flags) override;

    WORD HostPort() const;

private:
    enum class Role { kNone, kHost, kJoined };

    ~Peer();
    bool OnNetworkThread() const { return networkThreadId_.load() == std::this_thread::get_id(); }

    std::atomic<ULONG> references_{1};
    // Serialises Initialize, Host, Connect and Close, which the handler may not call (they
    // would wait for the thread the handler runs on).
    std::mutex callMutex_;
    std::unique_ptr<NetworkThread> network_; // under callMutex_
    std::atomic<std::thread::id> networkThreadId_{};

    mutable std::mutex mutex_; // the fields below
    bool initialized_ = false;
    Role role_ = Role::kNone;
    std::u16string name_;
    WORD hostPort_ = 0;
};

// This layer's object behind an interface pointer; null for null or a foreign object.
Peer* AsPeer(IDirectPlay8Peer* peer);

// CoCreateInstance's factory for CLSID_DirectPlay8Peer.
HRESULT CreatePeer(REFIID interfaceId, LPVOID* object);

} // namespace dplay8_internal
