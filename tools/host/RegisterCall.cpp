/*
 * Makes one call with its arguments in registers and records EBX, ESI, EDI, EBP and ESP around it.
 * The assembly reads the structure by fixed offsets, so the assertions stop a build whose layout
 * differs.
 */
#include "RegisterCall.h"

#include <cstddef>

static_assert(offsetof(RegisterCall, function) == 0);
static_assert(offsetof(RegisterCall, result) == 20);
static_assert(offsetof(RegisterCall, before) == 24);
static_assert(offsetof(RegisterCall, after) == 44);

extern "C" {
void* scholingRegisterCallTarget = nullptr;
}

// ESP is recorded before the two addresses are pushed and again after the call, so before[4]
// equals after[4] when the callee removed both.
asm(R"(
    .text
    .globl _CallRegisterConvention
    .def _CallRegisterConvention; .scl 2; .type 32; .endef
_CallRegisterConvention:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 8(%ebp), %eax
    pushl %eax
    movl (%eax), %ecx
    movl %ecx, _scholingRegisterCallTarget
    movl %esp, 40(%eax)
    pushl 16(%eax)
    pushl 20(%eax)
    movl 24(%eax), %ebx
    movl 28(%eax), %esi
    movl 32(%eax), %edi
    movl 36(%eax), %ebp
    movl 12(%eax), %ecx
    movl 8(%eax), %edx
    movl 4(%eax), %eax
    call *_scholingRegisterCallTarget
    pushl %eax
    movl 4(%esp), %eax
    movl %ebx, 44(%eax)
    movl %esi, 48(%eax)
    movl %edi, 52(%eax)
    movl %ebp, 56(%eax)
    leal 4(%esp), %ebx
    movl %ebx, 60(%eax)
    popl %eax
    addl $4, %esp
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");
