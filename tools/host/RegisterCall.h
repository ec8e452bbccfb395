#pragma once
// Calling the library the way a 32-bit Windows host does: arguments 1 to 3 in EAX, EDX, ECX,
// the placement's and the result's addresses pushed in that order, the callee cleaning up.

#include <cstdint>

extern "C" {

struct RegisterCall {
    void* function;
    std::int32_t aangeverNr;
    std::int32_t belastingplichtigeId;
    std::uint32_t hostWindowHandle;
    const void* placement;
    std::int32_t* result;
    std::uint32_t before[5];  // EBX, ESI, EDI, EBP loaded before the call; ESP recorded
    std::uint32_t after[5];   // the same registers as the call left them
};

// Not reentrant: the target address is kept in one static slot while every general register
// carries an argument or a probe value.
void CallRegisterConvention(RegisterCall* call);
}
