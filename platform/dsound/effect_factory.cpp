// The standard effects by class identifier.

#include <memory>

#include "effect.h"

namespace dsound_internal {

// Looks a class identifier up in a fixed table and has the matching creator build the effect for
// the given format. An identifier that is not in the table gives a null pointer, which the caller
// has to check for. A further standard effect needs its creator declared and a row added here.
std::shared_ptr<Effect> CreateStandardEffect(REFGUID effectClass, const EffectFormat& format) {
    struct Entry {
        const GUID& id;
        std::shared_ptr<Effect> (*create)(const EffectFormat&);
    };
    static const Entry kEffects[] = {
        {GUID_DSFX_STANDARD_GARGLE, CreateGargle},
        {GUID_DSFX_STANDARD_CHORUS, CreateChorus},
        {GUID_DSFX_STANDARD_FLANGER, CreateFlanger},
        {GUID_DSFX_STANDARD_ECHO, CreateEcho},
        {GUID_DSFX_STANDARD_DISTORTION, CreateDistortion},
        {GUID_DSFX_STANDARD_COMPRESSOR, CreateCompressor},
        {GUID_DSFX_STANDARD_PARAMEQ, CreateParamEq},
        {GUID_DSFX_STANDARD_I3DL2REVERB, CreateI3DL2Reverb},
        {GUID_DSFX_WAVES_REVERB, CreateWavesReverb},
    };
    for (const Entry& entry : kEffects) {
        if (entry.id == effectClass) {
            return entry.create(format);
        }
    }
    return nullptr;
}

} // namespace dsound_internal
