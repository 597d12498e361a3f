#pragma once

#include <QLibrary>
#include <QString>

#include <memory>

struct FreeImageFunctions;

// FreeImage, loaded when the first scan is decoded instead of with the program: it brings
// some twenty libraries of image formats along, which the window need not wait for.
class FreeImageLibrary {
public:
    // The program's decoder, loaded (or found missing) by the first caller on any thread and
    // kept for the run.
    static const FreeImageLibrary &instance();

    // Loads the library of this base name and major version (libNAME.so.VERSION here) and
    // makes it ready to decode.
    FreeImageLibrary(const QString &name, int version);
    ~FreeImageLibrary();
    FreeImageLibrary(const FreeImageLibrary &) = delete;
    FreeImageLibrary &operator=(const FreeImageLibrary &) = delete;

    // Null when the library, or one of its functions, could not be loaded.
    const FreeImageFunctions *functions() const { return m_functions.get(); }
    // For the indexer when it could not: which library is missing.
    QString missingText() const;
    // The system's own words on why it could not.
    QString loadError() const { return m_loadError; }

private:
    bool resolveFunctions(FreeImageFunctions &functions);

    QString m_fileName;
    QLibrary m_library;
    std::unique_ptr<FreeImageFunctions> m_functions;
    QString m_loadError;
};
