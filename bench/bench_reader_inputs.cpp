// Writes the RTF inputs that bench/reader_growth feeds to the reader, each at a
// size that grows with its scale (1, 2, 4, 8 ...):
//   bench_reader_inputs list                  the kinds, one a line
//   bench_reader_inputs KIND SCALE FILE       the input of KIND at SCALE
// Each kind stresses one place where a reader or writer easily turns quadratic.
#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

QByteArray number(int value)
{
    return QByteArray::number(value);
}

QByteArray repeated(int count, const std::function<QByteArray(int)> &piece)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += piece(i);
    return out;
}

const QByteArray header =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}\r\n";

// Character words before a late font table: the reader must not look ahead once per word.
QByteArray wordsBeforeFontTable(int n)
{
    return "{\\rtf1\\ansi" + repeated(10000 * n, [](int i) { return QByteArray(i % 2 ? "\\b0 " : "\\b "); })
           + "{\\fonttbl{\\f0 Arial;}}\\pard text\\par}";
}

QByteArray tableRows(int n)
{
    return header + "\\trowd\\cellx1000\\cellx2000\r\n"
           + repeated(2000 * n, [](int) { return QByteArray("\\intbl a\\cell b\\cell\\row\r\n"); }) + "}";
}

// Four rows of many cells, the last row shorter: cells merged to fill it.
QByteArray tableCells(int n)
{
    const auto row = [](int cells) {
        return "\\trowd" + repeated(cells, [](int c) { return "\\cellx" + number(20 * (c + 1)); }) + "\\pard\\intbl "
               + repeated(cells, [](int c) { return "c" + number(c) + "\\cell "; }) + "\\row\r\n";
    };
    return header + row(500 * n) + row(500 * n) + row(500 * n) + row(250 * n) + "}";
}

QByteArray nestedTables(int n)
{
    const QByteArray inner =
        "\\pard\\intbl\\itap2 p\\nestcell q\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\cellx1000\\nestrow}";
    return header
           + repeated(150 * n,
                      [&](int) {
                          return "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\itap1 " + inner + inner + inner
                                 + "\\pard\\intbl\\itap1 z\\cell w\\cell\\row\r\n";
                      })
           + "}";
}

// Groups nested deep, each with a word and text of its own, then many nested runs; at
// every scale within the depth the reader keeps whole.
QByteArray deepGroups(int n)
{
    const int depth = 1200 * n;
    return header + repeated(depth, [](int i) { return (i % 2 ? "{\\i " : "{\\b ") + number(i % 10); })
           + QByteArray(depth, '}') + "\\par "
           + repeated(3000 * n, [](int) { return QByteArray("{\\b{\\i{\\ul y }}}"); }) + "}";
}

// Binary data holding braces, in a skipped destination, in a picture and in the body.
QByteArray longBinary(int n)
{
    const int length = 40000 * n;
    const QByteArray data = repeated(length, [](int i) { return QByteArray(1, "{}\\x"[i % 4]); });
    return header + "a{\\*\\foo\\bin" + number(length) + " " + data + "}{\\pict\\pngblip\\bin" + number(length) + " "
           + data + "}\\bin" + number(length) + " " + data + "b\\par}";
}

// One long word of \uN with their fallbacks, code pages switching between them.
QByteArray unicodeRuns(int n)
{
    return header + "\\uc1 "
           + repeated(5000 * n,
                      [](int i) {
                          return "\\u" + number(8364 + i % 7) + "?\\u-3913?\\u233\\'e9"
                                 + (i % 50 ? "" : "\\uc2 \\u1071\\'80\\'80\\uc1 ");
                      })
           + "\\par}";
}

QByteArray fields(int n)
{
    return header
           + repeated(1500 * n,
                      [](int i) {
                          return "{\\field{\\*\\fldinst HYPERLINK \"http://example.org/" + number(i)
                                 + "\"}{\\fldrslt link " + number(i) + "}} ";
                      })
           + "\\par}";
}

QByteArray styles(int n)
{
    const int count = 1500 * n;
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet"
           + repeated(count, [](int i) { return "{\\s" + number(i) + "\\sbasedon0\\snext0 Style " + number(i) + ";}"; })
           + "}\r\n" + repeated(count, [](int i) { return "\\pard\\s" + number(i) + " s" + number(i) + "\\par "; })
           + "}";
}

QByteArray fonts(int n)
{
    const int count = 1500 * n;
    static const int charsets[] = {0, 238, 161, 204};
    return "{\\rtf1\\ansi{\\fonttbl"
           + repeated(count,
                      [](int i) {
                          return "{\\f" + number(i) + "\\fnil\\fcharset" + number(charsets[i % 4]) + " Font "
                                 + number(i) + ";}";
                      })
           + "}\r\n" + repeated(count, [](int i) { return "{\\f" + number(i) + " \\u233? x}"; }) + "\\par}";
}

QByteArray colours(int n)
{
    const int count = 1500 * n;
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;"
           + repeated(count,
                      [](int i) {
                          return "\\red" + number(i % 256) + "\\green" + number(i / 256 % 256) + "\\blue"
                                 + number(i % 7) + ";";
                      })
           + "}\r\n"
           + repeated(count, [count](int i) { return "{\\cf" + number(i + 1) + "\\cb" + number(count - i) + " c }"; })
           + "\\par}";
}

QByteArray tinyGroups(int n)
{
    return header + repeated(5000 * n, [](int) { return QByteArray("{}{a}{\\b}{\\*\\x y} "); }) + "\\par}";
}

// Control symbols that stand for nothing, between letters: each must not cost a run of its own.
QByteArray invalidHex(int n)
{
    return header + "\\pard " + repeated(20000 * n, [](int) { return QByteArray("\\'zz"); }) + "\\par}";
}

QByteArray symbolsBetweenLetters(int n)
{
    return header + "\\pard " + repeated(20000 * n, [](int) { return QByteArray("a\\|"); }) + "\\par}";
}

// Rows that each define themselves, outside any table group: one table of many rows.
QByteArray flatRows(int n)
{
    return header
           + repeated(2000 * n,
                      [](int i) {
                          return "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl r" + number(i)
                                 + "\\cell s\\cell\\row\r\n";
                      })
           + "\\pard\\par}";
}

// Fields nested in one another's result as deep as the reader keeps them, each with
// text of its own, again and again.
QByteArray nestedFields(int n)
{
    const int depth = 16;
    const QByteArray nest =
        repeated(depth,
                 [](int i) { return "{\\field{\\*\\fldinst PAGE " + number(i) + "}{\\fldrslt r" + number(i) + " "; })
        + repeated(depth, [](int) { return QByteArray("}}"); }) + "\\par\r\n";
    return header + repeated(120 * n, [&](int) { return nest; }) + "}";
}

// Text alone in groups nested deeper than the reader follows: read and written flat.
QByteArray deeperGroups(int n)
{
    const int depth = 12000 * n;
    return header + repeated(depth, [](int i) { return "{" + number(i % 10); }) + QByteArray(depth, '}') + "\\par}";
}

struct Kind
{
    const char *name;
    QByteArray (*make)(int);
};

const Kind kinds[] = {
    {"words-before-font-table", wordsBeforeFontTable},
    {"table-rows", tableRows},
    {"table-cells", tableCells},
    {"nested-tables", nestedTables},
    {"deep-groups", deepGroups},
    {"long-bin", longBinary},
    {"unicode-runs", unicodeRuns},
    {"fields", fields},
    {"styles", styles},
    {"fonts", fonts},
    {"colours", colours},
    {"tiny-groups", tinyGroups},
    {"invalid-hex", invalidHex},
    {"symbols-between-letters", symbolsBetweenLetters},
    {"flat-rows", flatRows},
    {"nested-fields", nestedFields},
    {"deeper-groups", deeperGroups},
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        for (const Kind &kind : kinds)
            std::printf("%s\n", kind.name);
        return 0;
    }
    const int scale = argc == 4 ? std::atoi(argv[2]) : 0;
    for (const Kind &kind : kinds) {
        if (argc != 4 || std::strcmp(argv[1], kind.name) != 0 || scale < 1)
            continue;
        QFile file(QString::fromLocal8Bit(argv[3]));
        const QByteArray bytes = kind.make(scale);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "bench_reader_inputs: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: bench_reader_inputs list | KIND SCALE FILE\n");
    return 2;
}
