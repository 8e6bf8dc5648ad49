// A fresh folder for one test, removed with everything in it at the end.
#pragma once

#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }

    // Host path of a file inside the folder.
    std::string File(const std::string& relative) const { return m_path + "/" + relative; }

    // Writes `bytes` to a file inside the folder, creating parent folders.
    void Write(const std::string& relative, const std::string& bytes) const;

    // The whole content of a file inside the folder ("" when missing).
    std::string Read(const std::string& relative) const;

private:
    std::string m_path;
};

// Makes this test's current directory the folder for the lifetime of the object.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const std::string& path);
    ~ScopedCurrentDir();

private:
    std::string m_previous;
};

} // namespace testsupport
