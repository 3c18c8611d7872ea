/*
 * Holds an INI file as ordered sections of ordered key/value entries. Load reads bytes, DecodeText
 * turns them into text and Parse builds the sections; the getters look keys up without regard to
 * case and fall back to the caller's default. Set edits in place, and Text and Save render and
 * write the whole file.
 */
#include "ini_file.h"
#include "codeplug/io/safe_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {
// Far more than any settings file this program writes; a larger one is not read.
constexpr size_t kMaxIniSize = 4 * 1024 * 1024;
}

CIniFile CIniFile::Load(const QString& path) {
    // Only a regular file is read: a FIFO or a device named here must never
    // keep the program from starting.
    std::vector<uint8_t> bytes;
    // Any read failure yields an empty file, so every getter returns its fallback.
    if (!ReadRegularFile(QFile::encodeName(path).toStdString(), kMaxIniSize, bytes)) return {};
    return Parse(DecodeText(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))));
}

QString CIniFile::DecodeText(QByteArray bytes) {
    // Editors on other systems start the file with a byte order mark or write
    // it in an 8-bit code page; neither may cost the first section or a name.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // The whole buffer is decoded before hasError is checked; the Latin-1 fallback accepts any
    // byte sequence.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return text;
}

CIniFile CIniFile::Parse(const QString& text) {
    CIniFile ini;
    Section* current = nullptr;
    // Splitting on '\n' alone still handles CRLF files because trimmed() removes the remaining
    // '\r'.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        // Comments are recognised only at the start of a line; a ';' after a value stays part of
        // it.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // "[Misc]" gives "Misc"; without ']' the rest of the line is taken, so "[Misc" gives
            // the same.
            const QString name = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
            // A repeated header reopens the earlier section, so its keys merge there and a key
            // already in it is still ignored.
            current = ini.FindSection(name);
            if (!current) {
                ini.sections.push_back({name, {}});
                current = &ini.sections.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines before any section, lines without '=' and lines starting with '=' are dropped.
        if (!current || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        bool known = false;
        for (const Entry& e : current->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) known = true;
        if (!known) current->entries.push_back({key, line.mid(eq + 1).trimmed()});
    }
    return ini;
}

CIniFile::Section* CIniFile::FindSection(const QString& name) {
    for (Section& s : sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

const CIniFile::Section* CIniFile::FindSection(const QString& name) const {
    // The non-const lookup changes nothing, so calling it through const_cast keeps the object
    // unchanged.
    return const_cast<CIniFile*>(this)->FindSection(name);
}

std::optional<QString> CIniFile::Value(const QString& section, const QString& key) const {
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0) return e.value;
    return std::nullopt;
}

QString CIniFile::String(const QString& section, const QString& key, const QString& fallback) const {
    return Value(section, key).value_or(fallback);
}

int CIniFile::Integer(const QString& section, const QString& key, int fallback) const {
    const auto text = Value(section, key);
    if (!text) return fallback;
    bool ok = false;
    // Only plain decimal text parses: "0x10", "abc" or a value beyond int range give the fallback.
    const int value = text->toInt(&ok, 10);
    return ok ? value : fallback;
}

bool CIniFile::Boolean(const QString& section, const QString& key, bool fallback) const {
    // "2" reads as true; "yes" is not an integer and gives the fallback.
    return Integer(section, key, fallback ? 1 : 0) != 0;
}

void CIniFile::Set(const QString& section, const QString& key, const QString& value) {
    // A value is one line: line breaks inside it would start new keys.
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section* s = FindSection(section);
    if (!s) {
        sections.push_back({section, {}});
        s = &sections.back();
    }
    for (Entry& e : s->entries)
        if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
            e.value = clean;
            return;
        }
    s->entries.push_back({key, clean});
}

QString CIniFile::Text() const {
    QString out;
    for (const Section& s : sections) {
        // A blank line separates sections; none comes before the first.
        if (!out.isEmpty()) out += QLatin1Char('\n');
        out += QLatin1Char('[') + s.name + QLatin1String("]\n");
        for (const Entry& e : s.entries) out += e.key + QLatin1Char('=') + e.value + QLatin1Char('\n');
    }
    return out;
}

bool CIniFile::Save(const QString& path) const {
    // mkpath's result is not checked; a missing folder makes the write itself fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteFileSafely(QFile::encodeName(path).toStdString(), Text().toUtf8().toStdString()) == kWriteOk;
}
