#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A module file checked against its own headers before the system loader sees it. The
// loader maps a file by what its headers say; where they name bytes past the end of a
// file that was cut short, the process dies touching them (SIGBUS) instead of the load
// failing. Each check reads only the file's first bytes and knows its length.
namespace standin {

// How much of a module file the checks read: its headers lie in it (an ELF file's
// header and program headers, a PE file's headers and section table, all of which
// linkers write at the start).
constexpr std::size_t kModuleHeadBytes = 64 * 1024;

// Empty when an ELF file of `fileSize` bytes, of which `head` holds the first (at most
// kModuleHeadBytes), holds everything its headers name: the program headers, each
// segment's bytes, the section header table. Otherwise what is wrong, as words that
// follow "refused PATH: ".
std::string ElfFileFault(std::string_view head, std::uint64_t fileSize);

// The same for a Windows PE file: its DOS and PE headers, the headers' size it states,
// its section table and each section's raw data.
std::string PeFileFault(std::string_view head, std::uint64_t fileSize);

} // namespace standin
