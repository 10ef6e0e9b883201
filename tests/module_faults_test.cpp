// Modules that must be refused or reported, never crash the host: a file shorter than
// its headers say (checked before the system loader maps it), and a module whose create
// or destroy entry throws.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "standin/module_headers.h"
#include "standin/plugin_loader.h"
#include "standin/standin_host.h"
#include "tests/handle_balance.h"
#include "tests/test_files.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A file cut after its first `bytes` bytes, and a part of what the check must say of it
// ("" for nothing: the file passes).
struct Cut {
    std::string_view file;
    std::size_t bytes;
    const char* fault;
};

// Each cut file given to `check` as the loader gives it: its first bytes and its length.
void ExpectFaults(std::string (*check)(std::string_view, std::uint64_t), const std::vector<Cut>& cuts)
{
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const std::string_view file = cuts[i].file.substr(0, cuts[i].bytes);
        const std::string fault = check(file.substr(0, standin::kModuleHeadBytes), file.size());
        if (cuts[i].fault[0] == '\0')
            EXPECT_THAT(fault, IsEmpty()) << "case " << i;
        else
            EXPECT_THAT(fault, HasSubstr(cuts[i].fault)) << "case " << i;
    }
}

// Writes `value` in `width` bytes at `offset`, most significant first or last.
void Put(std::string& file, std::size_t offset, int width, std::uint64_t value, bool bigEndian)
{
    for (int i = 0; i < width; ++i) {
        const std::size_t at = offset + static_cast<std::size_t>(bigEndian ? width - 1 - i : i);
        file[at] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// A 256-byte 32-bit big-endian ELF file: its header, one program header whose segment
// holds bytes 100 to 159, and a section header table of two 40-byte entries from byte
// 176 to the end. `programHeadersAt` moves the program headers.
std::string Elf32BigEndian(std::size_t size = 256, std::uint64_t programHeadersAt = 52)
{
    std::string file(size, '\0');
    file.replace(0, 4, "\x7f" "ELF");
    file[4] = 1;  // 32-bit
    file[5] = 2;  // big-endian
    auto put = [&file](std::size_t offset, int width, std::uint64_t value) { Put(file, offset, width, value, true); };
    put(28, 4, programHeadersAt);
    put(32, 4, 176);  // section headers
    put(42, 2, 32);
    put(44, 2, 1);
    put(46, 2, 40);
    put(48, 2, 2);
    if (programHeadersAt + 32 <= size) {
        put(programHeadersAt, 4, 1);  // PT_LOAD
        put(programHeadersAt + 4, 4, 100);
        put(programHeadersAt + 16, 4, 60);
    }
    return file;
}

// A 2048-byte PE32+ file: its headers in the first 1024 bytes (the PE header at byte
// 64), .text's raw data at 1024 and .data's at 1536, 512 bytes each, and .bss with none.
std::string Pe64()
{
    std::string file(2048, '\0');
    auto put = [&file](std::size_t offset, int width, std::uint64_t value) { Put(file, offset, width, value, false); };
    file.replace(0, 2, "MZ");
    put(0x3c, 4, 0x40);
    file.replace(0x40, 4, std::string("PE\0\0", 4));
    put(0x44, 2, 0x8664);  // x86-64
    put(0x46, 2, 3);       // sections
    put(0x54, 2, 240);     // optional header, 0x58 to 0x148
    put(0x58, 2, 0x20b);   // PE32+
    put(0x58 + 60, 4, 0x400);  // the headers' size
    const struct {
        const char* name;
        std::uint64_t bytes, at;
    } sections[] = {{".text", 0x200, 0x400}, {".data", 0x200, 0x600}, {".bss", 0, 0}};
    std::size_t entry = 0x148;
    for (const auto& s : sections) {
        file.replace(entry, std::string(s.name).size(), s.name);
        put(entry + 16, 4, s.bytes);
        put(entry + 20, 4, s.at);
        entry += 40;
    }
    return file;
}

// A file that is no module at all.
const std::string kScript = "console sf_help\nframe\n";

// The built module cut at points from its first bytes to its last, and files that are
// no module at all: only the whole file passes.
TEST(ModuleHeaders, AnElfFileMustHoldWhatItsHeadersName)
{
    const std::string module = ReadFile(SLAMFORGE_MODULE_PATH);
    ASSERT_GT(module.size(), 8192u);
    const std::string elf32 = Elf32BigEndian();
    const std::string farHeaders = Elf32BigEndian(70000, 65536);
    const std::string pe = Pe64();
    ExpectFaults(&standin::ElfFileFault, {
        {module, module.size(), ""},
        {module, 0, "it is empty"},
        {module, 10, "its identification (16 bytes at byte 0) runs past its end at byte 10"},
        {module, 40, "its ELF header (64 bytes at byte 0)"},
        {module, 100, "its program headers"},
        {module, 4096, "it is shorter than its headers say"},
        {module, module.size() / 2, "it is shorter than its headers say"},
        {module, module.size() - 1, "its section header table"},
        {elf32, elf32.size(), ""},
        {elf32, 255, "its section header table (80 bytes at byte 176) runs past its end at byte 255"},
        {elf32, 159, "the segment of program header 0 (60 bytes at byte 100)"},
        {elf32, 60, "its program headers (32 bytes at byte 52)"},
        {elf32, 50, "its ELF header (52 bytes at byte 0)"},
        {farHeaders, farHeaders.size(), "it keeps its program headers past its first 65536 bytes"},
        {kScript, kScript.size(), "it is not an ELF file"},
        {pe, pe.size(), "it is not an ELF file"},
    });
}

TEST(ModuleHeaders, APeFileMustHoldWhatItsHeadersName)
{
    const std::string pe = Pe64();
    const std::string elf = Elf32BigEndian();
    ExpectFaults(&standin::PeFileFault, {
        {pe, pe.size(), ""},
        {pe, 0, "it is empty"},
        {pe, 30, "its DOS header (64 bytes at byte 0)"},
        {pe, 0x50, "its PE header (24 bytes at byte 64)"},
        {pe, 0x100, "its optional header (240 bytes at byte 88)"},
        {pe, 0x1a0, "its section table (120 bytes at byte 328)"},
        {pe, 0x3ff, "its headers (1024 bytes at byte 0)"},
        {pe, 0x5ff, "the data of section 1 (.text) (512 bytes at byte 1024) runs past its end at byte 1535"},
        {pe, 0x7ff, "the data of section 2 (.data)"},
        {kScript, kScript.size(), "it is not a Windows module"},
        {elf, elf.size(), "it is not a Windows module"},
    });
}

// A copy of the built module cut short, made in the test's own folder.
class TruncatedModule : public ::testing::Test {
protected:
    std::string CutCopy(std::size_t bytes)
    {
        const std::string module = ReadFile(SLAMFORGE_MODULE_PATH);
        const std::filesystem::path path = folder_ / ("SlamforgePlugin-" + std::to_string(bytes) + ".so");
        std::ofstream(path, std::ios::binary).write(module.data(), static_cast<std::streamsize>(std::min(bytes, module.size())));
        return path.string();
    }

    ScratchFolder scratch_;
    const std::filesystem::path folder_ = scratch_.Path();
};

// Each of these cuts killed the process inside the system loader (SIGBUS) or loaded a
// module whose section headers were gone.
TEST_F(TruncatedModule, IsRefusedBeforeTheSystemLoaderMapsIt)
{
    const std::size_t size = ReadFile(SLAMFORGE_MODULE_PATH).size();
    for (const std::size_t bytes : {std::size_t{1000}, std::size_t{200000}, size - 1}) {
        const std::string path = CutCopy(bytes);
        standin::Host host;
        std::string error;
        EXPECT_EQ(standin::LoadedPlugin::Load(host, path, error), nullptr) << bytes;
        EXPECT_THAT(error, StartsWith("refused " + path + ": it is shorter than its headers say: ")) << bytes;
        EXPECT_THAT(host.Notifiers(), IsEmpty());
    }
    // The whole copy loads.
    standin::Host host;
    std::string error;
    EXPECT_NE(standin::LoadedPlugin::Load(host, CutCopy(size), error), nullptr) << error;
}

TEST(ThrowingModule, ItsCreateEntryThrowingRefusesIt)
{
    standin::Host host;
    std::string error;
    EXPECT_EQ(standin::LoadedPlugin::Load(host, THROWING_CREATE_MODULE_PATH, error), nullptr);
    EXPECT_EQ(error, std::string("refused ") + THROWING_CREATE_MODULE_PATH + ": its create entry threw: no plugin\\x0atoday");
    EXPECT_THAT(host.Notifiers(), IsEmpty());
    EXPECT_THAT(host.ConsoleLines(), IsEmpty());
}

// The destroy entry throws after the plugin's registrations went: the unload reports it
// and still finishes, and the host goes on to load a module again.
TEST(ThrowingModule, ItsDestroyEntryThrowingIsReportedAndTheUnloadFinishes)
{
    standin::Host host;
    std::string error;
    auto loaded = standin::LoadedPlugin::Load(host, THROWING_DESTROY_MODULE_PATH, error);
    ASSERT_NE(loaded, nullptr) << error;
    host.Execute("throwing_ping");
    EXPECT_THAT(host.ConsoleLines(), ElementsAre("throwing module loaded", "pong"));

    EXPECT_FALSE(loaded->Unload(error));
    EXPECT_EQ(error, std::string("unloading ") + THROWING_DESTROY_MODULE_PATH +
                         ": its destroy entry threw something other than a std::exception");
    EXPECT_THAT(host.Notifiers(), IsEmpty());
    EXPECT_TRUE(HandlesBalanced(host));
    std::string again;
    EXPECT_TRUE(loaded->Unload(again)) << "a second unload has nothing left to do";

    host.ClearConsole();
    host.Execute("throwing_ping");
    EXPECT_THAT(host.ConsoleLines(), ElementsAre("Unknown command: throwing_ping"));
    auto next = standin::LoadedPlugin::Load(host, SLAMFORGE_MODULE_PATH, error);
    ASSERT_NE(next, nullptr) << error;
    EXPECT_TRUE(next->Unload(error)) << error;
}

} // namespace
