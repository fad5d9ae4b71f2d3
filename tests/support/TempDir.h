#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <stdlib.h>

#ifdef QT_CORE_LIB
#include <QDir>
#include <QString>
#endif

namespace vantrel::testing {

// A folder of the test's own, removed with everything in it when the test
// ends, even if the test took away its write permission.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
#ifdef QT_CORE_LIB
    QString folder() const {
        return QString::fromStdString(path_.string());
    }
    QString filePath(const QString& name) const {
        return QDir(folder()).filePath(name);
    }
#endif

private:
    std::filesystem::path path_;
};

} // namespace vantrel::testing
