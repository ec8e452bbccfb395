// The one exported function. On 32-bit Windows the host calls it with the register
// convention: arguments 1 to 3 in EAX, EDX, ECX; the addresses of the placement record and
// of the result on the stack, the result's nearest the return address; the callee removes
// those 8 bytes; EBX, ESI, EDI and EBP survive. Elsewhere it is a plain C function with the
// same five arguments.

#include <cstdint>
#include <cstdio>
#include <exception>

#include "Scholing/HostPlacement.h"
#include "Scholing/ScholingLibrary.h"

namespace {

using scholing::HostPlacement;

#if defined(__i386__)
// The host's floating-point settings are its own: a host that lowered the x87 precision or
// unmasked exceptions would change our results or trap inside us.
class FloatingPointScope {
public:
    FloatingPointScope()
    {
        asm volatile("fnstcw %0" : "=m"(savedControlWord_));
        asm volatile("stmxcsr %0" : "=m"(savedMxcsr_));
        const std::uint16_t extendedMaskedNearest = 0x037F;
        const std::uint32_t sseMaskedNearest = 0x1F80;
        asm volatile("fninit\n\tfldcw %0" : : "m"(extendedMaskedNearest));
        asm volatile("ldmxcsr %0" : : "m"(sseMaskedNearest));
    }
    ~FloatingPointScope()
    {
        asm volatile("fnclex\n\tfldcw %0" : : "m"(savedControlWord_));
        asm volatile("ldmxcsr %0" : : "m"(savedMxcsr_));
    }
    FloatingPointScope(const FloatingPointScope&) = delete;
    FloatingPointScope& operator=(const FloatingPointScope&) = delete;

private:
    std::uint16_t savedControlWord_ = 0;
    std::uint32_t savedMxcsr_ = 0;
};
#else
struct FloatingPointScope {};
#endif

void EnterFromHost(std::int32_t aangeverNr, std::int32_t belastingplichtigeId, std::uintptr_t hostWindowHandle,
                   const HostPlacement* placementAddress, std::int32_t* result) noexcept
{
    [[maybe_unused]] FloatingPointScope floatingPoint;
    const HostPlacement placement = *placementAddress;
    try {
        scholing::TheLibrary().Call(aangeverNr, belastingplichtigeId, hostWindowHandle, placement, *result);
    } catch (const std::exception& error) {
        // Nothing may unwind into the host's frames.
        std::fprintf(stderr, "Scholing: %s\n", error.what());
        *result = aangeverNr;
    } catch (...) {
        *result = aangeverNr;
    }
}

}  // namespace

#if defined(_WIN32) && defined(__i386__)

extern "C" __attribute__((force_align_arg_pointer)) void ScholingEnterFromHost(
    std::int32_t aangeverNr, std::int32_t belastingplichtigeId, std::uint32_t hostWindowHandle,
    const HostPlacement* placement, std::int32_t* result) noexcept
{
    EnterFromHost(aangeverNr, belastingplichtigeId, hostWindowHandle, placement, result);
}

// Reorders the register arguments into an ordinary C call; the .def file exports this label.
asm(R"(
    .text
    .globl _GetPga_Scholings
    .def _GetPga_Scholings; .scl 2; .type 32; .endef
_GetPga_Scholings:
    pushl %ebp
    movl %esp, %ebp
    pushl 8(%ebp)
    pushl 12(%ebp)
    pushl %ecx
    pushl %edx
    pushl %eax
    call _ScholingEnterFromHost
    movl %ebp, %esp
    popl %ebp
    ret $8
)");

#else

extern "C" __attribute__((visibility("default"))) void GetPga_Scholings(
    std::int32_t aangeverNr, std::int32_t belastingplichtigeId, std::uintptr_t hostWindowHandle,
    const HostPlacement* placement, std::int32_t* result) noexcept
{
    EnterFromHost(aangeverNr, belastingplichtigeId, hostWindowHandle, placement, result);
}

#endif
