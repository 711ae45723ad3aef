/*
 * Turns an error cause and a file name into the sentence the user sees. Both exception types build
 * their text on demand through one shared function, and reporting passes the result to the
 * prompter as a warning.
 */
#include "foundation/ArchiveException.h"

#include "platform/MessagePrompter.h"
#include "platform/UiServices.h"

QString ArchiveErrorText(ArchiveErrorCause cause, const QString& fileName)
{
    const QString name = fileName.isEmpty() ? QStringLiteral("an unnamed file") : fileName;
    switch (cause) {
    case ArchiveErrorCause::EndOfFile:
        return QStringLiteral("Attempted to access %1 past its end.").arg(name);
    case ArchiveErrorCause::BadIndex:
        return QStringLiteral("%1 has a bad format.").arg(name);
    case ArchiveErrorCause::BadClass:
        return QStringLiteral("%1 contained an unexpected object.").arg(name);
    case ArchiveErrorCause::BadSchema:
        return QStringLiteral("%1 contains an incorrect schema.").arg(name);
    // Leaves the switch for the fallback sentence, which also catches a value outside the
    // enumerators.
    case ArchiveErrorCause::Generic:
        break;
    }
    return QStringLiteral("An unknown error occurred while accessing %1.").arg(name);
}

QString ArchiveException::message() const
{
    return ArchiveErrorText(m_cause, m_fileName);
}

QString ArchiveFileError::message() const
{
    // A device failure stores no cause, so it borrows the wording of Generic.
    return ArchiveErrorText(ArchiveErrorCause::Generic, m_fileName);
}

void ReportArchiveError(const ArchiveException& error)
{
    UiServices::prompter().showMessage(error.message(), QString(), MessageButtons::Ok,
                                       MessageIcon::Warning);
}
