#pragma once
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A settings file of the INI kind that keeps its keys in the order they were
// set. Sections and keys are matched without regard to case; the first of
// repeated keys counts. Lines starting with ';' or '#' are comments.
class CIniFile {
public:
    // Reads a file; a missing or unreadable file, or anything but a regular
    // file, gives an empty one.
    static CIniFile Load(const QString& path);
    static CIniFile Parse(const QString& text);
    // The text of a file's bytes: UTF-8 (a leading byte order mark dropped),
    // or Latin-1 when the bytes are not valid UTF-8.
    static QString DecodeText(QByteArray bytes);

    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString String(const QString& section, const QString& key, const QString& fallback) const;
    // Decimal integers; anything else gives the fallback.
    int Integer(const QString& section, const QString& key, int fallback) const;
    // Any non-zero integer is true.
    bool Boolean(const QString& section, const QString& key, bool fallback) const;

    // Appends (or replaces) a key; a new key goes to the end of its section,
    // a new section to the end of the file.
    void Set(const QString& section, const QString& key, const QString& value);
    void SetInteger(const QString& section, const QString& key, int value) { Set(section, key, QString::number(value)); }
    void SetBoolean(const QString& section, const QString& key, bool value) { Set(section, key, value ? "1" : "0"); }

    QString Text() const;
    // Writes the whole file through WriteFileSafely. Returns false on failure.
    bool Save(const QString& path) const;

private:
    struct Entry { QString key, value; };
    struct Section { QString name; std::vector<Entry> entries; };
    Section* FindSection(const QString& name);
    const Section* FindSection(const QString& name) const;
    std::vector<Section> sections;
};
