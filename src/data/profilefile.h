#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The settings file: a private-profile (INI) text file of "[section]" headers and "key=value"
// lines. The file may have been written by another program on another system, so it is handled
// as bytes: every line Quelbrin does not change is written back exactly as it was read, with its
// own line end (LF, CR LF, CR alone or runs such as CR CR LF) and in whatever code page it was
// written; a UTF-8 byte order mark stays. Only the values Quelbrin reads and writes are UTF-8.
// Section and key names are matched without regard to ASCII case; for a name given twice, the
// first section and its first key are the ones read and written.
class ProfileFile
{
public:
    // A larger file is not a settings file: it is neither read (reads give their defaults) nor
    // written (writes fail and leave it as it is).
    static constexpr qint64 kMaxFileSize = 1024 * 1024;

    using KeyValue = std::pair<QString, QString>;

    // The file as it was read once: many keys are read from one snapshot without going back to
    // the disk for each of them.
    class Snapshot
    {
    public:
        enum class Status {
            Missing, // no file: every read gives its default
            Read,    // read and parsed
            Refused, // too large or unreadable: every read gives its default, writes fail
        };
        Status status() const { return m_status; }

        // A file's bytes read as load() reads the file: Refused when over kMaxFileSize.
        static Snapshot fromBytes(const QByteArray &bytes);

        // The file's bytes with the keys of one section set, as writeStrings writes them (see
        // writeString); the file's own bytes when nothing changes, and then *changed is false.
        // Nothing when the write would be refused.
        std::optional<QByteArray> withValues(const QString &section,
                                             const std::vector<KeyValue> &values,
                                             bool *changed = nullptr) const;

        // The leading decimal number of the value (after leading blanks, an optional minus sign,
        // then digits; anything after them is ignored; a value without such a number reads 0).
        // The default when the section or key is missing. Values beyond 32 bits are held at the
        // nearest 32-bit limit.
        qint64 readInt(const QString &section, const QString &key, qint64 defaultValue) const;

        // The value without surrounding blanks, decoded as UTF-8, or the default when the section
        // or key is missing; cut to maxLength characters.
        QString readString(const QString &section, const QString &key, const QString &defaultValue,
                           int maxLength) const;

    private:
        friend class ProfileFile;

        // One line of the file: its bytes and the line end that followed them (empty for a last
        // line without one).
        struct Line
        {
            QByteArray text;
            QByteArray end;
        };

        // The trimmed value bytes, or nothing when the section or key is missing.
        std::optional<QByteArray> value(const QString &section, const QString &key) const;

        Status m_status = Status::Missing;
        QByteArray m_byteOrderMark;
        std::vector<Line> m_lines;
    };

    explicit ProfileFile(QString path);

    const QString &path() const { return m_path; }
    bool exists() const;

    // Reads the file once.
    Snapshot load() const;

    // One key, from a reading of its own; see Snapshot.
    qint64 readInt(const QString &section, const QString &key, qint64 defaultValue) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue,
                       int maxLength) const;

    // Sets the key's value. A missing file, section or key is created; an existing value is
    // replaced in place, keeping the key's spelling and the blanks around its "=". Every other
    // line of the file is kept byte for byte; new lines take the line end most lines of the file
    // have (CR LF in a new file). The file is written atomically, so a crash or a full disk
    // leaves the old file, never a truncated one, and it is not written at all when nothing
    // changes.
    // Returns false, leaving the file untouched, when it could not be read or written, when it
    // is over kMaxFileSize, or when the names or the value could not be read back as written: a
    // line end anywhere, "=" in a key, "]" in a section name, an empty or blank-padded name, or a
    // key starting with ";" or "[".
    bool writeString(const QString &section, const QString &key, const QString &value);

    // The same for several keys of one section, in order, with a single write of the file: a
    // window's settings reach the disk together, not one synced rewrite per key. Nothing is
    // written when one of them is refused.
    bool writeStrings(const QString &section, const std::vector<KeyValue> &values);

    // Removes what saves killed before their final rename left beside the file: regular files
    // named like it followed by "." and six letters or digits ("Quelbrin.ini.aBc123"). Returns
    // how many were removed.
    int removeLeftoverSaveFiles() const;

private:
    QString m_path;
};
