/*
 * Cuts a line to the bytes its row draws: stopping before any line break, at most kRowBytes.
 */
#include "playground/console_rows.h"

#include <algorithm>

#include "standin/standin_host.h"

namespace playground {

std::size_t RowBytes(std::string_view line)
{
    const std::size_t lineBreak = std::min(line.find_first_of("\r\n"), line.size());
    return standin::WholeCharactersIn(line.substr(0, lineBreak), kRowBytes);
}

} // namespace playground
