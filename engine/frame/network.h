// Network sessions: hosting or joining one DirectPlay8 peer-to-peer session over TCP/IP.
// The peer is made on a network thread of the module's own, which then only keeps the
// peer's COM apartment alive until the module stops; every session call runs on the
// caller's thread. Started by the module order when the DirectPlay bit is set.
//
// A session call runs all its steps even after one fails; each failing step leaves its text
// as the error text (the last one wins) and logs "■ MirelNetwork::<call> : ERROR". The
// finished flag tells that a call has ended, IsSessionActive that a session is running: it
// is 1 only after a call that succeeded. Passwords are used for the call and wiped; they
// are never stored or logged.
#pragma once

#include "frame/module_steps.h"

// Size of the error text, with the zero.
inline constexpr int kNetworkErrorBytes = 512;

// Module start (banner "Initialize DirectPlay"): starts the network thread and waits until
// it has made the peer. Returns 1 even without a peer (after an error box); the session
// calls then fail step by step.
int InitializeDirectPlay();
// Module stop (banner "Destroy DirectPlay"): ends the network thread, which closes and
// releases the peer. Harmless when the module never started.
void DestroyDirectPlay();

inline constexpr ModuleSteps kDirectPlayModule = {
    .name = "DirectPlay", .start = &InitializeDirectPlay, .stop = &DestroyDirectPlay};

// Hosts a session on `port` (0: one the system picks) of this machine's loopback address.
// A password (null: none) is required from every peer that joins.
void CreateSession(const char* playerName, const char* sessionName, int port, const char* password);
// Joins the session at `hostName`:`port` and returns once the host has admitted or refused
// this peer. `sessionName` is not used.
void ConnectSession(const char* playerName, const char* sessionName, int port, const char* hostName,
                    const char* password);
// Leaves or ends the session and makes the peer ready for the next one.
void DisconnectSession();

// Copies the error text (kNetworkErrorBytes; `text` may be null) and returns the finished
// flag: 1 once the last call has ended.
int GetNetworkError(char* text);
// 1 while a session hosted or joined by a successful call runs (until DisconnectSession).
int IsSessionActive();

// Closes the peer and releases it and the two addresses (log "  ■ Release DirectPlayPeer
// Object"); the network thread calls it when the module stops.
void ReleaseDirectPlayPeer();
