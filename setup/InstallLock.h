#pragma once
// One installation or removal at a time. Every installation and every removal
// shares the one registry key, so each holds an exclusive lock on a file
// beside the registry store's file ("<registry file>.install-lock") for as
// long as it works: a second run finds the lock taken and stops before it
// writes anything. The lock is an open-file-description lock, which the
// system drops when its holder ends (also when it is killed); the file is
// removed again when the lock is given back.

#include <QString>

class InstallLock {
  public:
    // Tries to take the lock once; held() says whether it did.
    InstallLock();
    ~InstallLock();
    InstallLock(const InstallLock&) = delete;
    InstallLock& operator=(const InstallLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why it is not held, in the user's words.
    const QString& error() const { return error_; }

    static QString fileName();

  private:
    int fd_ = -1;
    QString file_;
    QString error_;
};
