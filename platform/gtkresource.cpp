// SPDX-License-Identifier: MIT
#include "platform/desktop.h"

#include <QFile>
#include <QLibrary>

#include <elf.h>

#include <cstring>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// The bytes of the section of this name in an ELF file of 64 bits, or nothing.
std::optional<std::string_view> elfSection(std::string_view file, std::string_view name)
{
    // Subtracting from the file's size, rather than adding offset and size, keeps a huge offset
    // from wrapping round to a small sum. In a file of 100 bytes, offset 90 with size 20 fails, as
    // only 10 bytes remain.
    const auto fits = [&file](std::uint64_t offset, std::uint64_t size) {
        return offset <= file.size() && size <= file.size() - offset;
    };
    Elf64_Ehdr header;
    if (!fits(0, sizeof header))
        return std::nullopt;
    // Copied out rather than cast in place, since a view of bytes promises no alignment for the
    // struct.
    std::memcpy(&header, file.data(), sizeof header);
    // Once these hold, the whole section table lies in the file and the index of the names'
    // section is within it, so sectionAt() needs no check of its own for an index below e_shnum.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shstrndx >= header.e_shnum ||
        !fits(header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr)))
        return std::nullopt;
    const auto sectionAt = [&](std::size_t index) {
        Elf64_Shdr section;
        std::memcpy(&section, file.data() + header.e_shoff + index * sizeof section,
                    sizeof section);
        return section;
    };
    const Elf64_Shdr names = sectionAt(header.e_shstrndx);
    if (!fits(names.sh_offset, names.sh_size))
        return std::nullopt;
    const std::string_view table(file.data() + names.sh_offset, names.sh_size);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr section = sectionAt(i);
        // substr() throws for a start beyond the table's end, and a NOBITS section has no bytes in
        // the file to return.
        if (section.sh_name >= table.size() || section.sh_type == SHT_NOBITS)
            continue;
        const std::string_view named = table.substr(section.sh_name);
        // A name runs to its NUL, or to the table's end where there is none, and must match whole:
        // a longer name that merely starts the same is passed over.
        if (named.substr(0, named.find('\0')) == name && fits(section.sh_offset, section.sh_size))
            return std::string_view(file.data() + section.sh_offset, section.sh_size);
    }
    return std::nullopt;
}

// GIO's resource reading, the library GTK itself reads its resources with, loaded only when one
// is wanted.
struct Gio
{
    using Bytes = void *;
    using Resource = void *;
    // GLib's types are opaque pointers here, so its headers are not needed to build.
    Bytes (*newBytes)(const void *, std::size_t) = nullptr;
    Resource (*newResource)(Bytes, void **) = nullptr;
    Bytes (*lookup)(Resource, const char *, int, void **) = nullptr;
    const void *(*bytesData)(Bytes, std::size_t *) = nullptr;
    void (*unrefBytes)(Bytes) = nullptr;
    void (*unrefResource)(Resource) = nullptr;
    void (*freeError)(void *) = nullptr;

    bool load()
    {
        // The functions stay valid after this object is gone: QLibrary's destructor does not
        // unload the library.
        QLibrary gio(QStringLiteral("gio-2.0"), 0);
        if (!gio.load())
            return false;
        const auto take = [&gio](auto &function, const char *name) {
            function =
                reinterpret_cast<std::remove_reference_t<decltype(function)>>(gio.resolve(name));
            return function != nullptr;
        };
        // Stops at the first function missing, which leaves those after it null: nothing here may
        // be called unless load() returned true.
        return take(newBytes, "g_bytes_new") && take(newResource, "g_resource_new_from_data") &&
               take(lookup, "g_resource_lookup_data") && take(bytesData, "g_bytes_get_data") &&
               take(unrefBytes, "g_bytes_unref") && take(unrefResource, "g_resource_unref") &&
               take(freeError, "g_error_free");
    }
};

} // namespace

std::optional<QByteArray> gtkResource(const QString &library, const QString &path)
{
    QFile file(library);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return std::nullopt;
    const uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return std::nullopt;
    // This view and the section found in it point into the mapping, so both are good only until
    // unmap().
    const std::string_view whole(reinterpret_cast<const char *>(mapped),
                                 static_cast<std::size_t>(file.size()));
    // glib-compile-resources puts a library's resources in a section of its own, named after them.
    const auto section = elfSection(whole, ".gresource.gtk");
    // Loaded on the first call that gets this far and kept for the whole run; a failed load is not
    // tried again.
    static Gio gio;
    static const bool loaded = gio.load();
    std::optional<QByteArray> found;
    if (section && loaded) {
        // Copied: GIO reads a resource bundle only from memory aligned as the section is in the
        // loaded library.
        void *bytes = gio.newBytes(section->data(), section->size());
        // Null before each call that may set it, as GLib requires: the lookup runs only if the
        // bundle was made without error, so at most one error is left to free.
        void *error = nullptr;
        if (void *resource = gio.newResource(bytes, &error)) {
            const QByteArray name = path.toUtf8();
            if (void *data = gio.lookup(resource, name.constData(), 0, &error)) {
                std::size_t size = 0;
                const void *at = gio.bytesData(data, &size);
                // A deep copy, as the data belongs to the GBytes released next.
                found = QByteArray(static_cast<const char *>(at), static_cast<qsizetype>(size));
                gio.unrefBytes(data);
            }
            gio.unrefResource(resource);
        }
        if (error)
            gio.freeError(error);
        gio.unrefBytes(bytes);
    }
    file.unmap(const_cast<uchar *>(mapped));
    return found;
}

std::optional<QByteArray> gtkOwnIcon(const QString &library, const QString &name)
{
    // For the name "edit-copy", 16x16/status/edit-copy.png is tried first, then
    // 16x16/actions/edit-copy.png; each try opens and maps the library anew.
    for (const char *folder : {"16x16/status", "16x16/actions"})
        if (auto png = gtkResource(
                library,
                QStringLiteral("/org/gtk/libgtk/icons/%1/%2.png").arg(QLatin1String(folder), name)))
            return png;
    return std::nullopt;
}

} // namespace platform
