/*
 * Turns stored bytes into screen text in up to three steps: pure ASCII directly, then UTF-8 if
 * every byte decodes, then Windows-1252.
 */
#include "ui/common/display_text.h"

#include <QStringDecoder>

#include "core/common/windows_1252.h"

namespace {

bool isAscii(std::string_view bytes) {
    for (unsigned char c : bytes)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

QString DisplayText(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), size);

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), size));
    if (!utf8.hasError()) return text;

    // Windows-1252 gives one character per byte, so the loop overwrites whatever the failed decode
    // left.
    text.resize(size);
    QChar* out = text.data();
    for (unsigned char c : bytes) {
        *out++ = QChar(static_cast<char16_t>(tarnwick::Windows1252ToUnicode(c)));
    }
    return text;
}
