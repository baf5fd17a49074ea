#pragma once
#include <QByteArray>

namespace rtf {

// True when text holds nothing but blanks and tabs.
inline bool isBlank(const QByteArray &text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

} // namespace rtf
