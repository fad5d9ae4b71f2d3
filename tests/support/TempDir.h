#pragma once

#include <filesystem>
#include <random>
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
#ifdef _WIN32
        // No mkdtemp: a random name, made only if nobody has it.
        static thread_local std::mt19937_64 random{std::random_device{}()};
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path folder =
                std::filesystem::temp_directory_path() /
                ("vantrel-test-" + std::to_string(random() % 1000000000000ULL));
            std::error_code error;
            if (std::filesystem::create_directory(folder, error))
                path_ = folder;
        }
        if (path_.empty())
            throw std::runtime_error("cannot make a temporary folder");
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantrel-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
#endif
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const {
        return path_;
    }
#ifdef QT_CORE_LIB
    QString folder() const {
#ifdef _WIN32
        // Qt's own spelling, with "/", as the windows give names back.
        return QDir::fromNativeSeparators(QString::fromStdWString(path_.native()));
#else
        return QString::fromStdString(path_.string());
#endif
    }
    QString filePath(const QString& name) const {
        return QDir(folder()).filePath(name);
    }
#endif

private:
    std::filesystem::path path_;
};

} // namespace vantrel::testing
