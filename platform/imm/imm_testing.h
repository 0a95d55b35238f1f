// Hooks that let tests give the IMM layer what SDL never reports. Programs never use them.
#pragma once

#include <string>
#include <vector>

#include "imm/imm.h"

namespace imm_testing {

// Makes candidate list 0 hold `candidates` (CP932 texts) until cleared.
void SetCandidateList(const std::vector<std::string>& candidates, DWORD selection, DWORD pageStart,
                      DWORD pageSize, DWORD style = IME_CAND_READ);
void ClearCandidateList();
// Forgets the composition, the stored conversion mode, the candidates and the context.
void Reset();

} // namespace imm_testing
