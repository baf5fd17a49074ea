#include "zt32_Dialogs.h"
#include "zt32_STR.h"

#include <cstdlib>

// Any bytes as "text NUL pattern" (UTF-8): the wildcard routines must find
// only what the text holds, between the pattern's own prefix and suffix.

namespace {
class SilentBoxes : public MessageBoxService
{
public:
    MsgAnswer show(const MessageBoxRequest &request) override { return request.defaultButton; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString pattern = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    SilentBoxes boxes;
    const QString resolved = STR_GetGeneriqued(text, pattern, boxes);
    const qsizetype open = pattern.indexOf(QLatin1String("[*"));
    const qsizetype close = open < 0 ? -1 : pattern.indexOf(QLatin1Char(']'), open + 1);
    if (close < 0) {
        if (resolved != pattern)
            abort();
    } else if (!resolved.isEmpty()) {
        const QString prefix = pattern.left(open);
        const QString suffix = pattern.mid(close + 1);
        if (!text.contains(resolved) || !resolved.startsWith(prefix) || !resolved.endsWith(suffix)
            || resolved.size() <= prefix.size() + suffix.size())
            abort();
    }

    const qsizetype half = pattern.size() / 2;
    for (const bool include : {false, true}) {
        const QString between = STR_GetBetween(text, pattern.left(half), pattern.mid(half), include);
        if (!between.isEmpty() && !text.contains(between))
            abort();
    }
    return 0;
}
