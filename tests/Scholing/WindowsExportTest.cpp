// What only Windows can answer: the export table as the loader sees it, and the register
// convention called from assembly.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "RegisterCall.h"

namespace {

// Loads the library anew for each test. TearDown also runs when SetUp failed, hence its check for
// null.
class WindowsExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryA("Scholing.dll");
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override
    {
        if (module_) FreeLibrary(module_);
    }

    // The module handle is the address where the image starts, and the offsets in its headers
    // count from there. The 32-bit headers are named outright, so this fits a 32-bit library only.
    // The reference holds until the library is unloaded.
    const IMAGE_EXPORT_DIRECTORY& Exports() const
    {
        const auto* base = reinterpret_cast<const std::uint8_t*>(module_);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
        const auto& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
        return *reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    }

    // The table holds 32-bit offsets, not pointers, so each one needs the base added. The names
    // are copied and outlast the module.
    std::vector<std::string> ExportedNames() const
    {
        const auto* base = reinterpret_cast<const std::uint8_t*>(module_);
        const auto& exports = Exports();
        const auto* names = reinterpret_cast<const DWORD*>(base + exports.AddressOfNames);
        std::vector<std::string> result;
        for (DWORD i = 0; i < exports.NumberOfNames; ++i) {
            result.emplace_back(reinterpret_cast<const char*>(base + names[i]));
        }
        return result;
    }

    HMODULE module_ = nullptr;
};

TEST_F(WindowsExportTest, OrdinalOneIsTheOnlyExport)
{
    EXPECT_EQ(ExportedNames(), std::vector<std::string>{"GetPga_Scholings"});
    EXPECT_EQ(Exports().NumberOfFunctions, 1u);
    EXPECT_EQ(Exports().Base, 1u);
    // The ordinal travels in the pointer that otherwise holds a name.
    FARPROC byOrdinal = GetProcAddress(module_, MAKEINTRESOURCEA(1));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal, GetProcAddress(module_, "GetPga_Scholings"));
    // The decorated stdcall name, five arguments of 4 bytes making 20, must not be exported.
    EXPECT_EQ(GetProcAddress(module_, "GetPga_Scholings@20"), nullptr);
}

TEST_F(WindowsExportTest, RegisterConventionHandsBackArgumentOneAndKeepsRegisters)
{
    void* entry = reinterpret_cast<void*>(GetProcAddress(module_, MAKEINTRESOURCEA(1)));
    ASSERT_NE(entry, nullptr);
    const std::int32_t placement[4] = {100, 200, 300, 400};
    for (std::int32_t declarant : {0, 1, 2, -7, 2147483647}) {
        // None of the declarants tried, so a result that was not written is noticed.
        std::int32_t result = 0x5A5A5A5A;
        RegisterCall call{};
        call.function = entry;
        call.aangeverNr = declarant;
        call.belastingplichtigeId = 99;
        call.hostWindowHandle = 0;
        call.placement = placement;
        call.result = &result;
        // Four different values for EBX, ESI, EDI and EBP, so that swapped registers show as well
        // as lost ones. The test sets no value for ESP, the fifth.
        const std::uint32_t probes[4] = {0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};
        std::memcpy(call.before, probes, sizeof probes);
        CallRegisterConvention(&call);

        EXPECT_EQ(result, declarant);
        const char* const names[5] = {"EBX", "ESI", "EDI", "EBP", "ESP"};
        // ESP counts too: a callee that takes the wrong number of bytes off the stack leaves it
        // shifted.
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(call.after[r], call.before[r]) << names[r] << " for declarant " << declarant;
        }
    }
}

}  // namespace
