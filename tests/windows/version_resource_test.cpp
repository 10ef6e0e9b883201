// The version resources of the built DLL and programs, read back through the system's
// version API the way Explorer's properties page and installers read them: each names the
// one version and its own file.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// One file the build made: `label` names its test instance, `path` is where the build put it,
// `name` is what its InternalName and OriginalFilename must read, and `type` is the
// VS_FIXEDFILEINFO file type expected of it.
struct BuiltFile {
    const char* label;
    const char* path;
    const char* name;
    DWORD type;
};

// The module is always checked; the two programs only when the build defines their path macros, so
// one to three instances run.
const BuiltFile kBuiltFiles[] = {
    {"Module", SLAMFORGE_MODULE_PATH, "SlamforgePlugin.dll", VFT_DLL},
#if defined(SLAMFORGE_HOST_PROGRAM_PATH)
    {"HostProgram", SLAMFORGE_HOST_PROGRAM_PATH, "slamforge-host.exe", VFT_APP},
#endif
#if defined(SLAMFORGE_PLAYGROUND_PATH)
    {"Playground", SLAMFORGE_PLAYGROUND_PATH, "slamforge-playground.exe", VFT_APP},
#endif
};

class VersionResource : public ::testing::TestWithParam<BuiltFile> {
protected:
    // Reads the whole resource once per instance into block_; a failed ASSERT here keeps the test
    // body from running, so Query never works on an empty block.
    void SetUp() override
    {
        const char* path = GetParam().path;
        DWORD ignored = 0;
        // Zero when the file has no version resource or cannot be read; otherwise the buffer size
        // GetFileVersionInfoA needs.
        const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
        ASSERT_GT(size, 0u) << "no version resource in " << path << " (error " << GetLastError() << ")";
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block_.data()));
    }

    // The value at `path` inside the resource, or null when there is none.
    const void* Query(const std::string& path, UINT* length = nullptr)
    {
        void* value = nullptr;
        UINT valueLength = 0;
        // The pointer VerQueryValueA hands back points into block_, so it stays valid as long as
        // the fixture.
        if (!VerQueryValueA(block_.data(), path.c_str(), &value, &valueLength)) return nullptr;
        if (length != nullptr) *length = valueLength;
        return value;
    }

    std::vector<char> block_;
};

// MAKELONG(low, high): MAKELONG(0, 1) is 0x00010000, major 1 minor 0; MAKELONG(105, 0) is
// 0x00000069, build 0 revision 105, together 1.0.0.105.
constexpr DWORD kVersionHigh = MAKELONG(0, 1); // 1.0
constexpr DWORD kVersionLow = MAKELONG(105, 0); // .0.105

TEST_P(VersionResource, FixedPartNamesVersion1_0_0_105ForFileAndProduct)
{
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Query("\\", &length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    // The fixed signature of every VS_FIXEDFILEINFO, showing that "\\" found the fixed part.
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, kVersionHigh);
    EXPECT_EQ(fixed->dwFileVersionLS, kVersionLow);
    EXPECT_EQ(fixed->dwProductVersionMS, kVersionHigh);
    EXPECT_EQ(fixed->dwProductVersionLS, kVersionLow);
    EXPECT_EQ(fixed->dwFileType, GetParam().type);
    // Only the flags the mask marks as valid count: a debug bit left outside the mask still
    // passes.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "neither a debug, pre-release nor patched build";
}

// The one string table, U.S. English in Unicode, and what it holds.
TEST_P(VersionResource, StringsNameTheVersionAndTheFileAndNoCompanyOrProduct)
{
    struct Translation {
        WORD language;
        WORD codePage;
    };
    UINT length = 0;
    const auto* translations = static_cast<const Translation*>(Query("\\VarFileInfo\\Translation", &length));
    ASSERT_NE(translations, nullptr);
    // The value is an array of language and code-page pairs; a length of exactly one pair means
    // one string table.
    ASSERT_EQ(length, sizeof(Translation));
    EXPECT_EQ(translations->language, 0x0409);
    EXPECT_EQ(translations->codePage, 1200);

    struct Expected {
        const char* name;
        const char* value; // null: the entry must be absent or empty
    };
    const Expected cases[] = {
        {"FileVersion", "1.0.0.105"},
        {"ProductVersion", "1.0.0.105"},
        {"InternalName", GetParam().name},
        {"OriginalFilename", GetParam().name},
        {"CompanyName", nullptr},
        {"ProductName", nullptr},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.name);
        UINT valueLength = 0;
        const auto* value =
            static_cast<const char*>(Query(std::string("\\StringFileInfo\\040904B0\\") + expected.name, &valueLength));
        if (expected.value == nullptr) {
            EXPECT_TRUE(value == nullptr || valueLength == 0 || value[0] == '\0') << value;
        } else {
            // ASSERT ends the test at the first missing entry, so the entries after it go
            // unchecked.
            ASSERT_NE(value, nullptr);
            EXPECT_STREQ(value, expected.value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltFiles, VersionResource, ::testing::ValuesIn(kBuiltFiles),
                         [](const ::testing::TestParamInfo<BuiltFile>& info) { return std::string(info.param.label); });

} // namespace
