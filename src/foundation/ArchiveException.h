#pragma once

#include <QString>

#include <exception>

/// The causes of an archive error, each with the class library's message.
enum class ArchiveErrorCause
{
    EndOfFile, ///< the data ended early
    BadIndex,  ///< an object reference that names nothing read before
    BadClass,  ///< an unknown or unexpected class
    BadSchema, ///< a class of another schema than the one built in
    Generic,   ///< any other fault of the data
};

/// An error in the archive data. Thrown by ArchiveReader; the loading code of
/// each level catches it, reports message() and keeps what it read.
class ArchiveException final : public std::exception
{
public:
    ArchiveException(ArchiveErrorCause cause, const QString& fileName)
        : m_cause(cause), m_fileName(fileName)
    {
    }

    ArchiveErrorCause cause() const { return m_cause; }
    QString message() const;
    const char* what() const noexcept override { return "archive error"; }

private:
    ArchiveErrorCause m_cause;
    QString m_fileName;
};

/// A failure of the device under the archive (a read or write that the
/// system refused). Unlike ArchiveException it is not contained by the
/// loading levels: it ends the whole load or save.
class ArchiveFileError final : public std::exception
{
public:
    explicit ArchiveFileError(const QString& fileName) : m_fileName(fileName) {}
    QString message() const;
    const char* what() const noexcept override { return "archive file error"; }

private:
    QString m_fileName;
};

/// The message of an archive error about a file ("an unnamed file" when the
/// name is empty).
QString ArchiveErrorText(ArchiveErrorCause cause, const QString& fileName);

/// Shows an archive error to the user (message box with an OK button).
void ReportArchiveError(const ArchiveException& error);
