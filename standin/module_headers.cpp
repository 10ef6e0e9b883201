#include "standin/module_headers.h"

namespace standin {
namespace {

// Where an ELF file keeps the fields the check reads, in its header and in each program
// header: 32-bit and 64-bit files differ only in these places and widths.
struct ElfLayout {
    std::uint64_t headerBytes;
    int offsetWidth;  // of e_phoff, e_shoff, p_offset and p_filesz
    std::uint64_t programHeadersAt, sectionHeadersAt;
    std::uint64_t programHeaderSizeAt, programHeaderCountAt, sectionHeaderSizeAt, sectionHeaderCountAt;
    std::uint64_t programHeaderBytes;
    std::uint64_t segmentOffsetAt, segmentFileBytesAt;  // within a program header
};
constexpr ElfLayout kElf32 = {52, 4, 28, 32, 42, 44, 46, 48, 32, 4, 16};
constexpr ElfLayout kElf64 = {64, 8, 32, 40, 54, 56, 58, 60, 56, 8, 32};

constexpr std::uint64_t kElfIdentBytes = 16;
constexpr std::uint64_t kElfUnusedSegment = 0;       // PT_NULL
constexpr std::uint64_t kElfTooManySegments = 0xffff;  // PN_XNUM: the count lives elsewhere

// A PE file: the DOS header names where the PE signature and COFF file header are; the
// optional header follows them, then the section table.
constexpr std::uint64_t kDosHeaderBytes = 64;
constexpr std::uint64_t kPeHeaderAtField = 0x3c;  // e_lfanew
constexpr std::uint64_t kPeSignatureAndFileHeaderBytes = 24;
constexpr std::uint64_t kSectionCountAt = 6;         // from the signature
constexpr std::uint64_t kOptionalHeaderBytesAt = 20;  // from the signature
constexpr std::uint64_t kHeadersBytesAt = 60;         // SizeOfHeaders, in PE32 and PE32+ alike
constexpr std::uint64_t kSectionHeaderBytes = 40;
constexpr std::uint64_t kRawDataBytesAt = 16, kRawDataAt = 20;  // within a section header

// An unsigned number of `width` bytes at `offset`, which `bytes` holds.
std::uint64_t ReadNumber(std::string_view bytes, std::uint64_t offset, int width, bool bigEndian)
{
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) {
        const std::size_t at = static_cast<std::size_t>(offset) + static_cast<std::size_t>(bigEndian ? i : width - 1 - i);
        value = (value << 8) | static_cast<unsigned char>(bytes[at]);
    }
    return value;
}

// Whether `size` bytes from `offset` lie within the first `limit` bytes (no overflow).
bool Within(std::uint64_t offset, std::uint64_t size, std::uint64_t limit)
{
    return offset <= limit && size <= limit - offset;
}

// Empty when `size` bytes from `offset` lie in the file and, for what the check goes on
// to read, in the bytes it was given.
std::string ExtentFault(const std::string& what, std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize,
                        std::uint64_t readable)
{
    if (!Within(offset, size, fileSize))
        return "it is shorter than its headers say: " + what + " (" + std::to_string(size) + " bytes at byte " +
               std::to_string(offset) + ") runs past its end at byte " + std::to_string(fileSize);
    if (!Within(offset, size, readable))
        return "it keeps " + what + " past its first " + std::to_string(kModuleHeadBytes) + " bytes, where headers belong";
    return {};
}

// A section's name as it may be printed: its printable characters up to the first NUL.
std::string SectionName(std::string_view head, std::uint64_t entry)
{
    std::string name;
    for (std::size_t i = 0; i < 8; ++i) {
        const char c = head[static_cast<std::size_t>(entry) + i];
        if (c == '\0') break;
        name += c > ' ' && c < 0x7f ? c : '?';
    }
    return name;
}

} // namespace

std::string ElfFileFault(std::string_view head, std::uint64_t fileSize)
{
    if (fileSize == 0) return "it is empty";
    if (head.substr(0, 4) != std::string_view("\x7f" "ELF", 4)) return "it is not an ELF file";
    std::string fault = ExtentFault("its identification", 0, kElfIdentBytes, fileSize, head.size());
    if (!fault.empty()) return fault;
    const char elfClass = head[4], byteOrder = head[5];
    if (elfClass != 1 && elfClass != 2) return "its ELF class is neither 32- nor 64-bit";
    if (byteOrder != 1 && byteOrder != 2) return "its ELF header names no byte order";
    const ElfLayout& at = elfClass == 2 ? kElf64 : kElf32;
    auto read = [head, bigEndian = byteOrder == 2](std::uint64_t offset, int width) {
        return ReadNumber(head, offset, width, bigEndian);
    };
    fault = ExtentFault("its ELF header", 0, at.headerBytes, fileSize, head.size());
    if (!fault.empty()) return fault;

    const std::uint64_t programHeaders = read(at.programHeadersAt, at.offsetWidth);
    const std::uint64_t entryBytes = read(at.programHeaderSizeAt, 2), count = read(at.programHeaderCountAt, 2);
    if (count == kElfTooManySegments) return "it has more program headers than its ELF header counts";
    if (count > 0 && entryBytes < at.programHeaderBytes)
        return "its program headers are " + std::to_string(entryBytes) + " bytes each, fewer than one holds";
    fault = ExtentFault("its program headers", programHeaders, count * entryBytes, fileSize, head.size());
    if (!fault.empty()) return fault;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t entry = programHeaders + i * entryBytes;
        if (read(entry, 4) == kElfUnusedSegment) continue;
        fault = ExtentFault("the segment of program header " + std::to_string(i), read(entry + at.segmentOffsetAt, at.offsetWidth),
                            read(entry + at.segmentFileBytesAt, at.offsetWidth), fileSize, fileSize);
        if (!fault.empty()) return fault;
    }

    const std::uint64_t sectionHeaders = read(at.sectionHeadersAt, at.offsetWidth);
    if (sectionHeaders == 0) return {};  // none
    // With more sections than the header counts it says 0, and the first entry holds the count.
    const std::uint64_t sections = read(at.sectionHeaderCountAt, 2);
    return ExtentFault("its section header table", sectionHeaders,
                       (sections == 0 ? 1 : sections) * read(at.sectionHeaderSizeAt, 2), fileSize, fileSize);
}

std::string PeFileFault(std::string_view head, std::uint64_t fileSize)
{
    if (fileSize == 0) return "it is empty";
    if (head.substr(0, 2) != "MZ") return "it is not a Windows module";
    std::string fault = ExtentFault("its DOS header", 0, kDosHeaderBytes, fileSize, head.size());
    if (!fault.empty()) return fault;
    auto read = [head](std::uint64_t offset, int width) { return ReadNumber(head, offset, width, false); };

    const std::uint64_t pe = read(kPeHeaderAtField, 4);
    fault = ExtentFault("its PE header", pe, kPeSignatureAndFileHeaderBytes, fileSize, head.size());
    if (!fault.empty()) return fault;
    if (head.substr(static_cast<std::size_t>(pe), 4) != std::string_view("PE\0\0", 4)) return "it is not a PE file";
    const std::uint64_t sections = read(pe + kSectionCountAt, 2), optionalBytes = read(pe + kOptionalHeaderBytesAt, 2);
    const std::uint64_t optional = pe + kPeSignatureAndFileHeaderBytes;
    fault = ExtentFault("its optional header", optional, optionalBytes, fileSize, head.size());
    if (!fault.empty()) return fault;
    const std::uint64_t table = optional + optionalBytes;
    fault = ExtentFault("its section table", table, sections * kSectionHeaderBytes, fileSize, head.size());
    if (!fault.empty()) return fault;
    if (optionalBytes >= kHeadersBytesAt + 4) {
        fault = ExtentFault("its headers", 0, read(optional + kHeadersBytesAt, 4), fileSize, fileSize);
        if (!fault.empty()) return fault;
    }
    for (std::uint64_t i = 0; i < sections; ++i) {
        const std::uint64_t entry = table + i * kSectionHeaderBytes;
        const std::uint64_t bytes = read(entry + kRawDataBytesAt, 4);
        if (bytes == 0) continue;  // no bytes in the file, only in memory
        fault = ExtentFault("the data of section " + std::to_string(i + 1) + " (" + SectionName(head, entry) + ")",
                            read(entry + kRawDataAt, 4), bytes, fileSize, fileSize);
        if (!fault.empty()) return fault;
    }
    return {};
}

} // namespace standin
