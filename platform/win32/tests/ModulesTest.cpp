/*
 * Checks that libraries offered by name with a table of exports load through LoadLibrary, resolve
 * through GetProcAddress and are counted per load. Every test in the fixture withdraws TESTLIB.DLL
 * when it ends, so an offer made in one test cannot be loaded in the next. The last test checks
 * KERNEL32, which is present without any offer and whose handle outlives FreeLibrary.
 */
#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Modules.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

namespace {

// The two answers differ, so calling "Answer" shows which offer a handle was loaded from.
int ModulesTestAnswer()
{
    return 42;
}

int ModulesTestOtherAnswer()
{
    return 7;
}

using AnswerFunction = int (*)();

// Gives -1 when the export is absent, a value neither answer function returns.
int CallAnswer(HMODULE module)
{
    const FARPROC address = GetProcAddress(module, "Answer");
    return address == nullptr ? -1 : reinterpret_cast<AnswerFunction>(address)();
}

class ModulesTest : public ::testing::Test {
protected:
    ~ModulesTest() override { win32::WithdrawModule("TESTLIB.DLL"); }
};

TEST_F(ModulesTest, AnOfferedLibraryLoadsByNameInAnyCaseAndCountsItsLoads)
{
    win32::OfferModule("TESTLIB.DLL", { { "Answer", win32::ExportOf(&ModulesTestAnswer) } });
    // A lower-case name and a name without ".DLL" both reach the same offered module, and the
    // second load raises its count to 2.
    HMODULE first = LoadLibrary("testlib.dll");
    HMODULE second = LoadLibrary("TestLib");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(GetModuleHandle("TESTLIB.DLL"), first);
    EXPECT_EQ(CallAnswer(first), 42);
    EXPECT_EQ(win32::ModuleLoadCount("TESTLIB.DLL"), 2);

    SetLastError(0);
    EXPECT_EQ(GetProcAddress(first, "Missing"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));

    // Each FreeLibrary takes away one load. Once the count reaches 0 the module can no longer be
    // found, and freeing the old handle again fails with ERROR_INVALID_HANDLE.
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_EQ(win32::ModuleLoadCount("TESTLIB.DLL"), 0);
    EXPECT_EQ(GetModuleHandle("TESTLIB.DLL"), nullptr);
    EXPECT_FALSE(FreeLibrary(first));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(ModulesTest, ALibraryNobodyOffersDoesNotLoad)
{
    SetLastError(0);
    EXPECT_EQ(LoadLibrary("NOSUCH.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    // A null module handle yields no export rather than a lookup in some default module.
    EXPECT_EQ(GetProcAddress(nullptr, "Answer"), nullptr);
}

TEST_F(ModulesTest, AWithdrawnOrReplacedLibraryStaysWithThoseWhoLoadedIt)
{
    win32::OfferModule("TESTLIB.DLL", { { "Answer", win32::ExportOf(&ModulesTestAnswer) } });
    HMODULE held = LoadLibrary("TESTLIB.DLL");
    // Offering again under the same name leaves the handle already loaded on its old exports; only
    // later loads get the new table.
    win32::OfferModule("TESTLIB.DLL", { { "Answer", win32::ExportOf(&ModulesTestOtherAnswer) } });
    HMODULE fresh = LoadLibrary("TESTLIB.DLL");
    EXPECT_EQ(CallAnswer(held), 42);
    EXPECT_EQ(CallAnswer(fresh), 7);

    // Withdrawing stops new loads, but a handle that is still held keeps calling its own export
    // until it is freed.
    win32::WithdrawModule("TESTLIB.DLL");
    EXPECT_EQ(LoadLibrary("TESTLIB.DLL"), nullptr);
    EXPECT_EQ(CallAnswer(fresh), 7);
    EXPECT_TRUE(FreeLibrary(held));
    EXPECT_TRUE(FreeLibrary(fresh));
    EXPECT_EQ(win32::ModuleLoadCount("TESTLIB.DLL"), 0);
}

TEST_F(ModulesTest, TheKernelIsAlwaysThereWithItsFreeSpaceCall)
{
    // The drive gives the free-space call a C: root to measure.
    win32::test::TempDrive drive;
    HMODULE kernel = GetModuleHandle("KERNEL32");
    ASSERT_NE(kernel, nullptr);
    using FreeSpaceFunction = BOOL (*)(LPCSTR, ULARGE_INTEGER*, ULARGE_INTEGER*, ULARGE_INTEGER*);
    auto freeSpace = reinterpret_cast<FreeSpaceFunction>(GetProcAddress(kernel, "GetDiskFreeSpaceExA"));
    ASSERT_NE(freeSpace, nullptr);
    ULARGE_INTEGER available {};
    EXPECT_TRUE(freeSpace("C:\\", &available, nullptr, nullptr));
    EXPECT_GT(available.QuadPart, 0u);
    // Freeing the kernel succeeds but unloads nothing: the same handle is still found afterwards.
    EXPECT_TRUE(FreeLibrary(kernel));
    EXPECT_EQ(GetModuleHandle("KERNEL32"), kernel);
}

} // namespace
