#pragma once
// Test fixtures for the account transfer: the real local account server of tools/accountserver
// (FTP and HTTP over one folder, on free loopback ports), and a listener that never answers,
// to stand for a silent server and to tell whether anything tried to connect at all.

#include "account/transfer.h"
#include "testing/loopback.h"
#include "testing/tempdir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {

inline constexpr const char* kFtpTestUser = "korvo";
inline constexpr const char* kFtpTestPassword = "qwerty";

class LocalAccountServer {
  public:
    // Starts serve.py over `root` and waits for its two ports.
    // extraArgs go to serve.py as they are (e.g. {"--idle-timeout", "0.5"}).
    explicit LocalAccountServer(std::filesystem::path root, std::vector<std::string> extraArgs = {})
        : root_(std::move(root)) {
        std::filesystem::create_directories(root_);
        int out[2];
        int in[2];
        if (::pipe(out) != 0 || ::pipe(in) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(in[0], STDIN_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::close(in[0]);
            ::close(in[1]);
            std::vector<std::string> args = {"python3",
                                             ZELLURIA_ACCOUNT_SERVER,
                                             "--root",
                                             root_.string(),
                                             "--user",
                                             kFtpTestUser,
                                             "--password",
                                             kFtpTestPassword,
                                             "--exit-on-stdin-eof"};
            args.insert(args.end(), extraArgs.begin(), extraArgs.end());
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv("/usr/bin/python3", argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(in[0]);
        stdout_ = out[0];
        stdin_ = in[1]; // held open: the server stops by itself if this process dies
        std::string text;
        while (ftpPort_ == 0 || httpPort_ == 0) {
            pollfd p{stdout_, POLLIN, 0};
            if (::poll(&p, 1, 15000) <= 0) {
                throw std::runtime_error("account server did not start");
            }
            char buffer[256];
            const ssize_t n = ::read(stdout_, buffer, sizeof(buffer));
            if (n <= 0) {
                throw std::runtime_error("account server ended at start");
            }
            text.append(buffer, static_cast<std::size_t>(n));
            std::istringstream lines(text);
            std::string word;
            int port = 0;
            while (lines >> word >> port) {
                (word == "ftp" ? ftpPort_ : httpPort_) = port;
            }
        }
    }

    ~LocalAccountServer() { Stop(); }
    LocalAccountServer(const LocalAccountServer&) = delete;
    LocalAccountServer& operator=(const LocalAccountServer&) = delete;

    // SIGTERM, then waits; returns the exit status (0 for a clean stop).
    int Stop() {
        if (pid_ <= 0) {
            return exitStatus_;
        }
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        ::close(stdout_);
        ::close(stdin_);
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return exitStatus_;
    }

    int FtpPort() const { return ftpPort_; }
    int HttpPort() const { return httpPort_; }
    const std::filesystem::path& Root() const { return root_; }

    AccountSettings Settings() const {
        AccountSettings s;
        s.SiteBaseAddress = "http://127.0.0.1:" + std::to_string(httpPort_) + "/";
        s.FtpHost = "127.0.0.1";
        s.FtpPort = ftpPort_;
        s.FtpUser = kFtpTestUser;
        s.FtpPassword = kFtpTestPassword;
        s.Offline = OfflineMode::No; // the server is on loopback
        s.TransferTimeoutMs = 5000;
        return s;
    }

    std::string ReadStored(const std::string& name) const { return TempWorkDir::ReadRaw((root_ / name).string()); }
    bool HasStored(const std::string& name) const { return std::filesystem::exists(root_ / name); }
    void PutStored(const std::string& name, const std::string& bytes) const {
        TempWorkDir::WriteRaw((root_ / name).string(), bytes);
    }

  private:
    std::filesystem::path root_;
    pid_t pid_ = -1;
    int stdout_ = -1;
    int stdin_ = -1;
    int ftpPort_ = 0;
    int httpPort_ = 0;
    int exitStatus_ = -1;
};

// A loopback port that listens but never accepts nor answers.
class SilentListener {
  public:
    SilentListener() {
        quint16 port = 0;
        fd_ = BindLoopback(true, port);
        port_ = port;
    }
    ~SilentListener() { ::close(fd_); }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return port_; }
    // True once anything has connected.
    bool Touched() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // Settings that send every HTTP and FTP operation here.
    AccountSettings Settings(int timeoutMs = 5000) const {
        AccountSettings s;
        s.SiteBaseAddress = "http://127.0.0.1:" + std::to_string(port_) + "/";
        s.FtpHost = "127.0.0.1";
        s.FtpPort = port_;
        s.FtpPassword = kFtpTestPassword;
        s.Offline = OfflineMode::No;
        s.TransferTimeoutMs = timeoutMs;
        return s;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace zel::test
