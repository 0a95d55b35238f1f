// Hooks that let tests see what a peer listens on, shorten the layer's time-outs and make
// its calls fail where a real machine can. Programs never use them. Process-wide; Reset
// restores all.
#pragma once

#include <string>

#include "dplay8/dplay8.h"

namespace dplay8_testing {

// Calls that can be made to fail, each with the result it then gives.
enum class Call {
    CreatePeer,    // CoCreateInstance of the peer: REGDB_E_CLASSNOTREG
    CreateAddress, // CoCreateInstance of an address: REGDB_E_CLASSNOTREG
    Initialize,    // DPNERR_OUTOFMEMORY
    SetPeerInfo,   // DPNERR_GENERIC
    BuildFromURL,  // DPNERR_INVALIDURL
    AddComponent,  // DPNERR_INVALIDPARAM
    Duplicate,     // DPNERR_OUTOFMEMORY
    Host,          // DPNERR_INVALIDDEVICEADDRESS
    Connect,       // DPNERR_NOCONNECTION
    Close,         // DPNERR_GENERIC, after closing all the same
};

// Makes `call` fail from now on, after `succeedFirst` more calls that succeed.
void FailCall(Call call, int succeedFirst = 0);

// What the most recent successful Host of any peer in the process was given.
struct HostRecord {
    DWORD sessionFlags = 0;
    GUID application{};
    std::string sessionName; // UTF-8
    bool passwordGiven = false;
    WORD port = 0; // the port it listens on (the system's choice when none was asked)
};
// False when no Host has succeeded since the last Reset.
bool GetLastHost(HostRecord* record);

// The port `peer` listens on while it hosts, else 0.
WORD GetHostPort(IDirectPlay8Peer* peer);

// The address as a URL in the form BuildFromURLA reads (components in the order
// provider, hostname, port); empty for null.
std::string GetAddressURL(IDirectPlay8Address* address);

// How long a host waits for a connecting peer to finish its hello, and how long Connect
// waits in all (defaults 5000 ms each).
void SetHelloTimeout(DWORD milliseconds);
void SetConnectTimeout(DWORD milliseconds);

// Clears the failures and the host record, restores the time-outs.
void Reset();

} // namespace dplay8_testing
