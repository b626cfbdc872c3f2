// The release classification, the report code and the clock range check,
// checked with version records of the systems this machine cannot pretend to
// be; sysinfo_versions.sh runs the real probes under several Wine versions.
#include "services/sysinfo.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/support/redirection.h"

namespace {

using SysInfoDetail::NtVersion;

// What FakeNtVersion answers next. It sits at namespace scope because the fake takes no arguments,
// so a test has no other way to hand it the version.
NtVersion g_realVersion;
int g_realVersionReads = 0;

NtVersion FakeNtVersion()
{
    ++g_realVersionReads;
    return g_realVersion;
}

struct VersionCase {
    // Doubles as the gtest parameter name, so it has to be unique and hold only letters, digits
    // and underscores.
    const char* name;
    DWORD platform;
    DWORD major;
    DWORD minor;
    DWORD build;
    BYTE productType;
    bool extended;
    // The version the fake reader supplies. Cases that leave it as {} supply zeros.
    NtVersion real;
    int expectedClass;
};

// Builds the record the classifier receives. With the plain layout only the size field shrinks:
// the product type is still filled in, although it lies beyond the end of OSVERSIONINFOW.
// Windows7PlainLayout depends on this: its record says workstation, yet the expected class is 9
// and not 8, so the product type must be ignored when the extended flag is false.
OSVERSIONINFOEXW RecordOf(const VersionCase& c)
{
    OSVERSIONINFOEXW record = {};
    record.dwOSVersionInfoSize = c.extended ? sizeof(OSVERSIONINFOEXW) : sizeof(OSVERSIONINFOW);
    record.dwPlatformId = c.platform;
    record.dwMajorVersion = c.major;
    record.dwMinorVersion = c.minor;
    record.dwBuildNumber = c.build;
    record.wProductType = c.productType;
    return record;
}

constexpr DWORD kNt = VER_PLATFORM_WIN32_NT;
constexpr DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;
constexpr BYTE kWorkstation = VER_NT_WORKSTATION;
constexpr BYTE kServer = VER_NT_SERVER;

class OsVersionClassification : public testing::TestWithParam<VersionCase> {};

TEST_P(OsVersionClassification, GivesTheReleaseClass)
{
    const VersionCase c = GetParam();
    g_realVersion = c.real;
    // The counter outlives a single case, so without this reset the reads of earlier cases would
    // be added in.
    g_realVersionReads = 0;
    EXPECT_EQ(SysInfoDetail::ClassifyOsVersion(RecordOf(c), c.extended, &FakeNtVersion), c.expectedClass);
    // Only workstations from 6.2 on need the real numbers.
    const bool refined = c.platform == kNt && (c.major > 6 || (c.major == 6 && c.minor > 1)) &&
                         c.extended && c.productType == kWorkstation;
    // Counting the calls also catches a needless read that leaves the class unchanged. Server2016
    // reports 6.2 but is a server, so the count must stay 0, while Windows8 must read exactly
    // once.
    EXPECT_EQ(g_realVersionReads, refined ? 1 : 0);
}

// The 9x builds repeat the version in their high word: 0x045A is 4 and 90, as in Windows Me. From
// 6.2 on the supplied version decides for workstations: a reported 6.2 with a real 6.3 gives 11,
// and with a real 10.0 gives 12. Build 21996 is the first to give 13, and the cases on both sides
// pin that edge. A real version that is all zeros or an unlisted 11.0 gives 10, the same class as
// Windows 8.
INSTANTIATE_TEST_SUITE_P(Records, OsVersionClassification, testing::Values(
    VersionCase{"Windows95", k9x, 4, 0, 0x04000000 | 950, 0, false, {}, 1},
    VersionCase{"Windows98", k9x, 4, 10, 0x040A0000 | 2222, 0, false, {}, 1},
    VersionCase{"WindowsMe", k9x, 4, 90, 0x045A0000 | 3000, 0, false, {}, 2},
    VersionCase{"Win32s", VER_PLATFORM_WIN32s, 3, 10, 0, 0, false, {}, 0},
    VersionCase{"Nt351", kNt, 3, 51, 1057, kWorkstation, true, {}, 4},
    VersionCase{"Nt4", kNt, 4, 0, 1381, kServer, true, {}, 4},
    VersionCase{"Windows2000", kNt, 5, 0, 2195, kWorkstation, true, {}, 3},
    VersionCase{"WindowsXp", kNt, 5, 1, 2600, kWorkstation, true, {}, 6},
    VersionCase{"Server2003", kNt, 5, 2, 3790, kServer, true, {}, 5},
    VersionCase{"UnknownFiveX", kNt, 5, 3, 0, kWorkstation, true, {}, 0},
    VersionCase{"Vista", kNt, 6, 0, 6002, kWorkstation, true, {}, 7},
    VersionCase{"Windows7", kNt, 6, 1, 7601, kWorkstation, true, {}, 8},
    VersionCase{"Server2008", kNt, 6, 0, 6002, kServer, true, {}, 9},
    VersionCase{"Server2008R2", kNt, 6, 1, 7601, VER_NT_DOMAIN_CONTROLLER, true, {}, 9},
    VersionCase{"Windows7PlainLayout", kNt, 6, 1, 7601, kWorkstation, false, {}, 9},
    VersionCase{"Windows8", kNt, 6, 2, 9200, kWorkstation, true, {6, 2, 9200}, 10},
    VersionCase{"Windows81ReportedAs62", kNt, 6, 2, 9200, kWorkstation, true, {6, 3, 9600}, 11},
    VersionCase{"Windows10Preview64", kNt, 6, 2, 9200, kWorkstation, true, {6, 4, 9841}, 12},
    VersionCase{"Windows10", kNt, 6, 2, 9200, kWorkstation, true, {10, 0, 19045}, 12},
    VersionCase{"Windows10LastBuild", kNt, 10, 0, 21995, kWorkstation, true, {10, 0, 21995}, 12},
    VersionCase{"Windows11FirstBuild", kNt, 10, 0, 21996, kWorkstation, true, {10, 0, 21996}, 13},
    VersionCase{"Windows11", kNt, 10, 0, 22000, kWorkstation, true, {10, 0, 22000}, 13},
    VersionCase{"RealVersionUnreadable", kNt, 6, 2, 9200, kWorkstation, true, {0, 0, 0}, 10},
    VersionCase{"FutureRelease", kNt, 11, 0, 30000, kWorkstation, true, {11, 0, 30000}, 10},
    VersionCase{"Windows10PlainLayout", kNt, 6, 2, 9200, kWorkstation, false, {10, 0, 19045}, 0},
    VersionCase{"Server2016", kNt, 6, 2, 9200, kServer, true, {10, 0, 14393}, 0},
    VersionCase{"Server2019", kNt, 10, 0, 17763, kServer, true, {10, 0, 17763}, 0}),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

// The second argument is 1 for 32-bit and 2 for 64-bit. For classes 6 to 13 the 32-bit code is 2 *
// (class - 6) + 1, so class 10 gives 9, and 10 on 64-bit. The other classes listed have base 0 and
// give 0 or 1, which means that code 1 is shared by class 6 on 32-bit and by those classes on
// 64-bit.
TEST(OsCode, OddBasePerClassPlusOneOn64Bit)
{
    struct Case { int versionClass; int code32; int code64; };
    const Case cases[] = {{6, 1, 2}, {7, 3, 4}, {8, 5, 6}, {9, 7, 8}, {10, 9, 10},
                          {11, 11, 12}, {12, 13, 14}, {13, 15, 16},
                          {0, 0, 1}, {1, 0, 1}, {3, 0, 1}, {5, 0, 1}, {14, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SysInfoDetail::OsCodeFor(c.versionClass, 1), c.code32) << c.versionClass;
        EXPECT_EQ(SysInfoDetail::OsCodeFor(c.versionClass, 2), c.code64) << c.versionClass;
        // A bits value other than 1 or 2 gives 0 even for a class that has a code, so no 1 is
        // added here.
        EXPECT_EQ(SysInfoDetail::OsCodeFor(c.versionClass, 0), 0) << c.versionClass;
        EXPECT_EQ(SysInfoDetail::OsCodeFor(c.versionClass, 3), 0) << c.versionClass;
    }
}

// The results are the bits values OsCodeFor takes, 1 or 2, not the numbers 32 and 64. An unknown
// architecture counts as 1.
TEST(OsBits, OnlyThe64BitArchitecturesCountAs64Bit)
{
    EXPECT_EQ(SysInfoDetail::BitsForArchitecture(PROCESSOR_ARCHITECTURE_INTEL), 1);
    EXPECT_EQ(SysInfoDetail::BitsForArchitecture(PROCESSOR_ARCHITECTURE_ARM), 1);
    EXPECT_EQ(SysInfoDetail::BitsForArchitecture(12 /* ARM64 */), 1);
    EXPECT_EQ(SysInfoDetail::BitsForArchitecture(PROCESSOR_ARCHITECTURE_UNKNOWN), 1);
    EXPECT_EQ(SysInfoDetail::BitsForArchitecture(PROCESSOR_ARCHITECTURE_IA64), 2);
    EXPECT_EQ(SysInfoDetail::BitsForArchitecture(PROCESSOR_ARCHITECTURE_ALPHA64), 2);
    EXPECT_EQ(SysInfoDetail::BitsForArchitecture(PROCESSOR_ARCHITECTURE_AMD64), 2);
}

constexpr bool k32BitProcess = sizeof(void*) == 4;

// The test prefix is 64-bit: a 32-bit build runs as a WOW64 process and must
// still see a 64-bit system, through the native system information.
TEST(OsProbes, TheSystemIs64BitForEitherBuildAndOnlyThe32BitOneIsWow64)
{
    EXPECT_EQ(GetOsBits(), 2);
    EXPECT_EQ(GetOsCode(), SysInfoDetail::OsCodeFor(GetOsVersionClass(), 2));
    // Starts as the opposite of the expected answer, so a call that reports success without
    // writing the result fails the check below.
    BOOL wow64 = !k32BitProcess;
    ASSERT_TRUE(IsWow64(GetCurrentProcess(), &wow64));
    EXPECT_EQ(wow64 != FALSE, k32BitProcess);
}

using BkWin::test::SystemDirectoryIsRedirected;

TEST(OsProbes, RedirectionSwitchesOffAndBackOn)
{
    PVOID old = nullptr;
    // Either answer from the switch is accepted here, but if it succeeds, the revert must succeed
    // too.
    if (!k32BitProcess) {
        // A 64-bit process has no redirection to switch.
        if (DisableFsRedirection(&old)) {
            EXPECT_TRUE(RevertFsRedirection(old));
        }
        return;
    }
    // Checked first because a false answer later proves something only if the marker can be
    // created and seen while redirection is on.
    ASSERT_TRUE(SystemDirectoryIsRedirected());
    ASSERT_TRUE(DisableFsRedirection(&old));
    // Kept in a variable so that the thread has its redirection back before the result is judged.
    // The setting belongs to the thread and would otherwise carry over into whatever runs on it
    // next.
    const bool redirectedWhileOff = SystemDirectoryIsRedirected();
    EXPECT_TRUE(RevertFsRedirection(old));
    EXPECT_FALSE(redirectedWhileOff);
    EXPECT_TRUE(SystemDirectoryIsRedirected());
}

TEST(OsProbes, KernelFileVersionHasMajorAndMinorOnly)
{
    const NtVersion version = SysInfoDetail::ReadKernelFileVersion();
    EXPECT_GE(version.major, 5u);
    // With the build left at 0, this version cannot tell class 12 from 13, which differ only by
    // build.
    EXPECT_EQ(version.build, 0u);
}

TEST(OsProbes, RealVersionDropsTheBuildFlags)
{
    const NtVersion version = SysInfoDetail::ReadNtVersion();
    EXPECT_GE(version.major, 6u);
    // Flag bits left in the upper half would push the number past 0xFFFF and spoil comparisons
    // with real builds such as 21996.
    EXPECT_LE(version.build, 0xFFFFu);
    EXPECT_GT(version.build, 0u);
}

TEST(KTimeClock, TakesTheClockWhenInRange)
{
    // Reading the clock before and after brackets the value, so the test holds even if a second
    // ticks over in between.
    const int64_t before = _time64(nullptr);
    const KTime now;
    const int64_t after = _time64(nullptr);
    EXPECT_GE(now.Seconds(), before);
    EXPECT_LE(now.Seconds(), after);
}

TEST(KTimeClock, ClockOutsideTheRangeFallsBackToLocalNewYear2000)
{
    // The fallback is a local time, so its value differs by zone. At UTC+14 it is 946684800 -
    // 50400 = 946634400, just inside the limit below.
    const int64_t newYear2000 = KTime::LocalToSeconds(2000, 1, 1, 0, 0, 0);
    // Within half a day of the UTC instant, whatever the local zone.
    EXPECT_LE(newYear2000 > 946684800 ? newYear2000 - 946684800 : 946684800 - newYear2000, 14 * 3600);

    EXPECT_EQ(KTime(0).Seconds(), 0);
    // The last accepted second; the next one already falls back. Zero is accepted as well, while
    // -1, the value _time64 returns on failure, is not.
    EXPECT_EQ(KTime(32535244798).Seconds(), 32535244798);
    EXPECT_EQ(KTime(32535244799).Seconds(), newYear2000);
    EXPECT_EQ(KTime(40000000000).Seconds(), newYear2000);
    EXPECT_EQ(KTime(-1).Seconds(), newYear2000);
}

TEST(KTimeClock, LocalConversionReplacesFieldsOutOfRange)
{
    const int64_t newYear2000 = KTime::LocalToSeconds(2000, 1, 1, 0, 0, 0);
    // Each field is one past its upper limit and is replaced on its own: the year by 2000, month
    // and day by 1, the time fields by 0. The next line does the same below the lower limits.
    EXPECT_EQ(KTime::LocalToSeconds(3000, 13, 32, 24, 60, 60), newYear2000);
    EXPECT_EQ(KTime::LocalToSeconds(1899, 0, 0, -1, -1, -1), newYear2000);
    // Fields at the edges of their ranges are kept.
    EXPECT_EQ(KTime::LocalToSeconds(2000, 1, 2, 0, 0, 0) - newYear2000, 86400);
    EXPECT_EQ(KTime::LocalToSeconds(2000, 1, 1, 23, 59, 59) - newYear2000, 86399);
    // 2000 is a leap year, so 31 December comes 365 days after 1 January, not 364. Taking
    // differences cancels the local zone offset.
    EXPECT_EQ(KTime::LocalToSeconds(2000, 12, 31, 0, 0, 0) - newYear2000, 365 * 86400);
    EXPECT_GT(KTime::LocalToSeconds(2999, 12, 31, 0, 0, 0), KTime::LocalToSeconds(2999, 1, 1, 0, 0, 0));
}

}  // namespace
