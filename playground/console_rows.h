#pragma once

#include <cstddef>
#include <string_view>

// How the console window lays its lines out: one row a line, unwrapped, so that every row
// has one height and only the rows in view are drawn (Dear ImGui's list clipper).
namespace playground {

// The most bytes of a line that its row draws; the rest is left out behind a mark. 1,024
// characters of the default font, 7 pixels each, are about as wide as the widest window
// (7,680 pixels). Dear ImGui draws a text with 16-bit vertex indices, 4 vertices a
// character, so one row must also stay well below 16,384 characters.
constexpr std::size_t kRowBytes = 1024;

// How many bytes of `line` its row draws: at most kRowBytes, stopping before a line break
// and not inside a UTF-8 character.
std::size_t RowBytes(std::string_view line);

} // namespace playground
