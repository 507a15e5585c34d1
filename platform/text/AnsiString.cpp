#include "platform/text/AnsiString.h"
#include <QByteArray>
#include <atomic>
#include <clocale>
#include <iconv.h>
#include <locale.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace {
// Unicode values of the bytes 0x80 to 0xFF of each code page; the bytes
// below 0x80 are ASCII. Bytes a code page leaves undefined map to the C1
// control of the same value, or above 0x9F to a private-use character, so
// every byte round-trips.
constexpr char16_t k1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};
constexpr char16_t k1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
constexpr char16_t k1253[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x008A, 0x2039, 0x008C,
    0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F, 0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0xF8AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x0384, 0x00B5, 0x00B6, 0x00B7, 0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F, 0x0390,
    0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D,
    0x039E, 0x039F, 0x03A0, 0x03A1, 0xF8D2, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9, 0x03AA,
    0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF, 0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4,
    0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xF8FF,
};

std::atomic<const char16_t*> gHigh{k1252};
std::atomic<int> gCodePage{1252};

const char16_t* HighOf(int codePage)
{
    switch (codePage) {
    case 1250:
        return k1250;
    case 1253:
        return k1253;
    default:
        return k1252;
    }
}

QString Decode(const AnsiString& text, const char16_t* high)
{
    QString out;
    out.reserve(qsizetype(text.size()));
    for (unsigned char c : text)
        out.append(QChar(c < 0x80 ? char16_t(c) : high[c - 0x80]));
    return out;
}

// The byte of a UTF-16 unit in the code page, or -1 when the page lacks it.
int ByteOf(char16_t u, const char16_t* high)
{
    if (u < 0x80)
        return u;
    if (u < 0x100 && high[u - 0x80] == u)
        return u;
    for (int i = 0; i < 128; ++i)
        if (high[i] == u)
            return 0x80 + i;
    return -1;
}

// One iconv descriptor per code page, opened on first use and kept; iconv
// descriptors carry state, so every use holds the lock.
std::mutex gIconvLock;

// The kept descriptors, closed when the program ends.
struct TIconvDescriptors {
    std::map<int, iconv_t> Open;
    ~TIconvDescriptors()
    {
        for (const auto& [codePage, cd] : Open)
            if (cd != iconv_t(-1))
                iconv_close(cd);
    }
};

iconv_t TranslitDescriptor(int codePage)
{
    static TIconvDescriptors descriptors;
    auto it = descriptors.Open.find(codePage);
    if (it == descriptors.Open.end()) {
        const std::string target = "CP" + std::to_string(codePage) + "//TRANSLIT";
        it = descriptors.Open.emplace(codePage, iconv_open(target.c_str(), "UTF-8")).first;
    }
    return it->second;
}

// glibc transliterates by the tables of the thread's LC_CTYPE: the "C"
// locale has almost none (r with caron gives "?"), a UTF-8 locale has the
// full set. A UTF-8 locale is put in force for the conversion alone, so
// the result does not depend on the user's environment.
locale_t TranslitLocale()
{
    static const locale_t locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
            if (locale_t l = newlocale(LC_CTYPE_MASK, name, locale_t(nullptr)))
                return l;
        return locale_t(nullptr);
    }();
    return locale;
}

// The code page's bytes for one character the page lacks, by iconv's
// transliteration (empty for a combining mark, which it drops); nothing
// when iconv has none for it (it answers "?").
std::optional<AnsiString> IconvTransliterate(const QString& character, int codePage)
{
    const locale_t locale = TranslitLocale();
    if (!locale)
        return std::nullopt;
    QByteArray utf8 = character.toUtf8();
    std::lock_guard<std::mutex> lock(gIconvLock);
    const iconv_t cd = TranslitDescriptor(codePage);
    if (cd == iconv_t(-1))
        return std::nullopt;
    const locale_t previous = uselocale(locale);
    char out[64];
    char* in = utf8.data();
    size_t inLeft = size_t(utf8.size());
    char* to = out;
    size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const size_t done = iconv(cd, &in, &inLeft, &to, &outLeft);
    uselocale(previous);
    AnsiString result(out, size_t(to - out));
    if (done == size_t(-1) || inLeft != 0 || result == "?")
        return std::nullopt;
    return result;
}

// Bytes for one character the code page lacks: iconv's transliteration;
// failing that, the letters of its compatibility decomposition that the
// page holds (accents dropped); failing that, "?".
AnsiString Substitute(const QString& character, const char16_t* high, int codePage)
{
    if (std::optional<AnsiString> bytes = IconvTransliterate(character, codePage))
        return *bytes;
    AnsiString bytes;
    bool marks = false;
    for (QChar part : character.normalized(QString::NormalizationForm_KD)) {
        if (part.category() == QChar::Mark_NonSpacing || part.category() == QChar::Mark_SpacingCombining ||
            part.category() == QChar::Mark_Enclosing) {
            marks = true;
            continue;
        }
        const int b = ByteOf(part.unicode(), high);
        if (b < 0)
            return "?";
        bytes.push_back(char(b));
    }
    return bytes.empty() && !marks ? AnsiString("?") : bytes;
}

AnsiString Encode(const QString& text, const char16_t* high, int codePage)
{
    AnsiString out;
    out.reserve(size_t(text.size()));
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const int b = ByteOf(text[i].unicode(), high);
        if (b < 0)
            break;
        out.push_back(char(b));
    }
    if (i == text.size())
        return out;
    // A letter with a combining accent may be a letter of the page once
    // composed ("e" + U+0301 is the page's e-acute): the character before
    // is converted again with what follows.
    if (i > 0) {
        --i;
        out.pop_back();
    }
    const QString rest = text.mid(i).normalized(QString::NormalizationForm_C);
    for (qsizetype k = 0; k < rest.size(); ++k) {
        const int b = ByteOf(rest[k].unicode(), high);
        if (b >= 0) {
            out.push_back(char(b));
            continue;
        }
        // A character beyond the 16-bit range is converted as a whole.
        const qsizetype length =
            rest[k].isHighSurrogate() && k + 1 < rest.size() && rest[k + 1].isLowSurrogate() ? 2 : 1;
        out += Substitute(rest.mid(k, length), high, codePage);
        k += length - 1;
    }
    return out;
}
}

bool IsSupportedCodePage(int codePage)
{
    return codePage == 1252 || codePage == 1250 || codePage == 1253;
}

int AnsiCodePage()
{
    return gCodePage.load();
}

int SetAnsiCodePage(int codePage)
{
    if (!IsSupportedCodePage(codePage))
        codePage = 1252;
    gHigh.store(HighOf(codePage));
    return gCodePage.exchange(codePage);
}

char16_t AnsiCharToUnicode(unsigned char c)
{
    return c < 0x80 ? char16_t(c) : gHigh.load()[c - 0x80];
}

QString AnsiToQString(const AnsiString& text)
{
    return Decode(text, gHigh.load());
}

AnsiString QStringToAnsi(const QString& text)
{
    return Encode(text, gHigh.load(), gCodePage.load());
}

QString CodePageToQString(const AnsiString& text, int codePage)
{
    return Decode(text, HighOf(codePage));
}

AnsiString QStringToCodePage(const QString& text, int codePage)
{
    return Encode(text, HighOf(codePage), IsSupportedCodePage(codePage) ? codePage : 1252);
}
