// Switches the C library to a locale that writes a decimal comma, for the life of the
// object, and back to the locale it found; `active` is false when the machine has none.
#pragma once

#include <clocale>
#include <string>

class CommaLocale {
public:
    CommaLocale() : saved_(std::setlocale(LC_ALL, nullptr))
    {
        // glibc's names, then the Windows runtime's.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "German_Germany.1252"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
                active = true;
                return;
            }
        }
        std::setlocale(LC_ALL, saved_.c_str());
    }
    ~CommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active = false;

private:
    std::string saved_;
};
