#include "maker/PhotoNames.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// One word of a name a device made. Every word of such a name is one of these:
// - a counter, a date or a time of day: digits, maybe with a 'T' between date and time
//   ("20240612T141233");
// - a maker's prefix with its counter glued on or after a separator: IMG, DSC, DSCF, DSCN, PXL,
//   PANO, MVIMG, GOPR, DJI, ... ("DSC01234", "GOPR0042"), and short ones of one or two letters
//   that come with three digits or more ("P1010001" from Panasonic, "GH010001", "WA0003" from
//   WhatsApp, "E1234" from an edited iPhone photo);
// - the words messengers and screenshots put around the date ("WhatsApp Image ... at ...",
//   "Screen Shot ... at ... PM", "Skærmbillede ... kl. ...", "Screenshot from ...") and the
//   tags phones add ("PXL_..._123.MP", "PORTRAIT", "BURST", "(1)", "kopi").
bool IsDeviceWord(const QString& word) {
    static const QRegularExpression deviceWord(
        QStringLiteral(
            "^(?:"
            "\\d+(?:T\\d+)?"
            "|[a-z]{1,2}\\d{3,}"
            "|(?:img|dsc|dscf|dscn|dscs|dcp|pxl|pano|vid|mvimg|mvi|mov|gopr|gopro|dji|sam|cimg|"
            "pict|pic|imag|image|img|photo|foto|picture|billede|video|sdc|hpim|kif|fb|snapchat|"
            "signal|telegram|received|screenshot|skærmbillede|skærmbilled|bildschirmfoto|"
            "capture)\\d*"
            "|whatsapp|at|kl|from|fra|screen|shot|am|pm|mp|portrait|burst|cover|night|hdr|ls|"
            "original|edited|redigeret|copy|kopi"
            ")$"),
        QRegularExpression::CaseInsensitiveOption);
    return deviceWord.match(word).hasMatch();
}

} // namespace

bool IsDeviceMadeName(const QString& baseName) {
    // A series' own picture file ("bil7", "bil7@2x"), as the maker opens a series again.
    static const QRegularExpression seriesPicture(QStringLiteral("^bil\\d+(?:@2x)?$"));
    if (seriesPicture.match(baseName).hasMatch())
        return true;
    static const QRegularExpression between(QStringLiteral("[\\s_.,:()\\[\\]\\-+~]+"));
    const QStringList words = baseName.split(between, Qt::SkipEmptyParts);
    return std::all_of(words.cbegin(), words.cend(), IsDeviceWord);
}

QString NameFromFileName(const QString& path) {
    const QString base = QFileInfo(path).completeBaseName();
    if (IsDeviceMadeName(base))
        return {};
    return QString(base).replace(u'_', u' ').simplified();
}
