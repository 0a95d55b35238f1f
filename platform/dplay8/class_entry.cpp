// CLSID_DirectPlay8Peer and CLSID_DirectPlay8Address for CoCreateInstance.

#include "address.h"
#include "peer.h"

namespace dplay8_internal {
namespace {

const bool kClassesRegistered =
    (RegisterBuiltInClass(CLSID_DirectPlay8Peer, CreatePeer),
     RegisterBuiltInClass(CLSID_DirectPlay8Address, CreateAddress), true);

} // namespace
} // namespace dplay8_internal

// Referenced by the link options of platform_dplay8, so that every program that links the
// layer keeps the registrations above.
extern "C" const bool velkan_dplay8_classes_registered = dplay8_internal::kClassesRegistered;
