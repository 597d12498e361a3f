#include "viewer/FreeImageLibrary.h"

#include "viewer/FreeImageFunctions.h"

#include <type_traits>

namespace {

// The file QLibrary looks for under this base name and version, as the indexer would find
// it among the system's packages.
QString libraryFileName(const QString &name, int version)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(version);
    return name + QStringLiteral(".dll");
#elif defined(Q_OS_DARWIN)
    return QStringLiteral("lib%1.%2.dylib").arg(name).arg(version);
#else
    return QStringLiteral("lib%1.so.%2").arg(name).arg(version);
#endif
}

// Damaged scans are everyday material: the view just stays empty, nothing is said.
void ignoreDecoderMessage(FREE_IMAGE_FORMAT, const char *)
{
}

} // namespace

const FreeImageLibrary &FreeImageLibrary::instance()
{
    // Made once by the first caller, the GUI thread or the prefetch worker; a second caller
    // meanwhile waits for it.
    static const FreeImageLibrary library(QStringLiteral("freeimage"), 3);
    return library;
}

FreeImageLibrary::FreeImageLibrary(const QString &name, int version)
    : m_fileName(libraryFileName(name, version)), m_library(name, version)
{
    auto functions = std::make_unique<FreeImageFunctions>();
    if (!m_library.load() || !resolveFunctions(*functions)) {
        m_loadError = m_library.errorString();
        return;
    }
    functions->Initialise(FALSE);
    functions->SetOutputMessage(ignoreDecoderMessage);
    m_functions = std::move(functions);
}

// QLibrary leaves the library loaded, so scans decoded by it may outlive this object.
FreeImageLibrary::~FreeImageLibrary() = default;

bool FreeImageLibrary::resolveFunctions(FreeImageFunctions &functions)
{
    bool complete = true;
    const auto resolve = [this, &complete](auto &function, const char *symbol) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            m_library.resolve(symbol));
        complete = complete && function;
    };
#define WPISOWNIK_RESOLVE(name) resolve(functions.name, "FreeImage_" #name)
    WPISOWNIK_RESOLVE(Initialise);
    WPISOWNIK_RESOLVE(SetOutputMessage);
    WPISOWNIK_RESOLVE(LoadFromHandle);
    WPISOWNIK_RESOLVE(Unload);
    WPISOWNIK_RESOLVE(Allocate);
    WPISOWNIK_RESOLVE(GetImageType);
    WPISOWNIK_RESOLVE(GetWidth);
    WPISOWNIK_RESOLVE(GetHeight);
    WPISOWNIK_RESOLVE(GetBPP);
    WPISOWNIK_RESOLVE(GetPitch);
    WPISOWNIK_RESOLVE(GetBits);
    WPISOWNIK_RESOLVE(ConvertTo8Bits);
    WPISOWNIK_RESOLVE(ConvertTo24Bits);
    WPISOWNIK_RESOLVE(FlipVertical);
#undef WPISOWNIK_RESOLVE
    return complete;
}

QString FreeImageLibrary::missingText() const
{
    return QStringLiteral("Nie można pokazać skanów: brak biblioteki FreeImage (%1), która je "
                          "odczytuje. Zainstaluj ją i uruchom program ponownie.")
        .arg(m_fileName);
}
