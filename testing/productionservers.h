#pragma once
// The servers a real deployment would use, for the account tests: vsftpd (uploads, store only)
// and nginx (downloads) over one folder, each started from a configuration in a temporary
// folder on a free loopback port. vsftpd logs in local system users only, so the fixture makes
// a throw-away one with a random password (and removes it afterwards): it needs root, and
// Available() says why it cannot run otherwise.

#include "account/settings.h"
#include "testing/loopback.h"
#include "testing/tempdir.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zel::test {

// A loopback port nobody listened on a moment ago. A server started on it may still lose it
// to another process; the fixture then starts it again on another port.
inline int UnusedLoopbackPort() {
    quint16 port = 0;
    ::close(BindLoopback(false, port));
    return port;
}

inline bool Listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok;
}

// One child process started from argv, stopped with SIGTERM.
class ServerProcess {
  public:
    ServerProcess() = default;
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { Stop(); }

    // Starts the program and waits until `port` accepts connections; false when the program
    // ended first (its port was taken, say) or did not listen within a few seconds.
    bool Start(std::vector<std::string> args, int port) {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (std::string& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            if (Listening(port)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Stop();
        return false;
    }

    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
};

class ProductionAccountServer {
  public:
    // Empty when the servers can run here; otherwise the reason, for GTEST_SKIP.
    static std::string Unavailable() {
        if (::geteuid() != 0) {
            return "vsftpd needs a local system user; the fixture makes a throw-away one only when run as root";
        }
        for (const char* program : {"/usr/sbin/vsftpd", "/usr/sbin/nginx", "/usr/sbin/useradd", "/usr/sbin/chpasswd"}) {
            if (!std::filesystem::exists(program)) {
                return std::string(program) + " is missing (tools/setup-packages.sh installs vsftpd and nginx-light)";
            }
        }
        return {};
    }

    explicit ProductionAccountServer(const std::filesystem::path& work) : work_(work) {
        std::filesystem::create_directories(work_ / "store");
        std::filesystem::create_directories(work_ / "empty");
        std::filesystem::create_directories(work_ / "nginx");
        // The FTP user must pass through the temporary folders to reach its own.
        for (const auto& folder : {work_.parent_path(), work_}) {
            std::filesystem::permissions(folder,
                                         std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
                                         std::filesystem::perm_options::add);
        }
        std::mt19937 rng(std::random_device{}());
        const char* letters = "abcdefghijklmnopqrstuvwxyz";
        for (int i = 0; i < 16; ++i) {
            password_ += letters[rng() % 26];
        }
        user_ = "zelftp" + std::to_string(::getpid());
        Run("/usr/sbin/useradd --system --no-create-home --home-dir '" + (work_ / "store").string() +
            "' --shell /bin/sh " + user_);
        Run("echo '" + user_ + ":" + password_ + "' | /usr/sbin/chpasswd");
        Run("chown " + user_ + " '" + (work_ / "store").string() + "'");
        for (int attempt = 0; attempt < 5 && !ftp_.Started(); ++attempt) {
            ftpPort_ = UnusedLoopbackPort();
            WriteVsftpdConfig();
            ftp_.started = ftp_.process.Start({"/usr/sbin/vsftpd", (work_ / "vsftpd.conf").string()}, ftpPort_);
        }
        for (int attempt = 0; attempt < 5 && !http_.Started(); ++attempt) {
            httpPort_ = UnusedLoopbackPort();
            WriteNginxConfig();
            http_.started =
                http_.process.Start({"/usr/sbin/nginx", "-p", (work_ / "nginx").string(), "-e",
                                     (work_ / "nginx" / "error.log").string(), "-c", (work_ / "nginx.conf").string()},
                                    httpPort_);
        }
    }

    ~ProductionAccountServer() {
        ftp_.process.Stop();
        http_.process.Stop();
        Run("/usr/sbin/userdel " + user_ + " 2>/dev/null");
    }
    ProductionAccountServer(const ProductionAccountServer&) = delete;
    ProductionAccountServer& operator=(const ProductionAccountServer&) = delete;

    bool Started() const { return ftp_.Started() && http_.Started(); }
    int FtpPort() const { return ftpPort_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    std::filesystem::path Root() const { return work_ / "store"; }

    AccountSettings Settings() const {
        AccountSettings s;
        s.SiteBaseAddress = "http://127.0.0.1:" + std::to_string(httpPort_) + "/";
        s.FtpHost = "127.0.0.1";
        s.FtpPort = ftpPort_;
        s.FtpUser = user_;
        s.FtpPassword = password_;
        s.Offline = OfflineMode::No;
        s.TransferTimeoutMs = 5000;
        return s;
    }

    std::string ReadStored(const std::string& name) const { return TempWorkDir::ReadRaw((Root() / name).string()); }
    // Puts a file on the server as an earlier upload would have: owned by the FTP user, so
    // that a later store may replace it.
    void PutStored(const std::string& name, const std::string& bytes) const {
        const std::string path = (Root() / name).string();
        TempWorkDir::WriteRaw(path, bytes);
        if (const passwd* account = ::getpwnam(user_.c_str())) {
            ::chown(path.c_str(), account->pw_uid, account->pw_gid);
        }
    }

  private:
    struct Server {
        ServerProcess process;
        bool started = false;
        bool Started() const { return started; }
    };

    static void Run(const std::string& command) {
        if (std::system(command.c_str()) != 0) {
            // The user may already be gone; every other failure shows up as a server that did
            // not start.
        }
    }

    // The shared account may store files and nothing else: no listing, reading, deleting,
    // renaming or changing folder. libcurl's upload needs the commands allowed here.
    void WriteVsftpdConfig() const {
        std::ofstream conf(work_ / "vsftpd.conf");
        conf << "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" << ftpPort_ << "\n"
             << "background=NO\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\nlocal_umask=022\n"
             << "local_root=" << (work_ / "store").string() << "\n"
             << "chroot_local_user=YES\nallow_writeable_chroot=YES\n"
             << "secure_chroot_dir=" << (work_ / "empty").string() << "\n"
             << "connect_from_port_20=NO\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
             << "pam_service_name=vsftpd\nuserlist_enable=NO\nxferlog_enable=NO\n"
             << "download_enable=NO\ndirlist_enable=NO\n"
             << "cmds_allowed=USER,PASS,SYST,TYPE,PORT,PASV,EPSV,EPRT,STOR,PWD,FEAT,OPTS,NOOP,QUIT\n";
    }

    void WriteNginxConfig() const {
        const std::string n = (work_ / "nginx").string();
        std::ofstream conf(work_ / "nginx.conf");
        conf << "daemon off;\nmaster_process off;\npid " << n << "/nginx.pid;\nerror_log " << n << "/error.log;\n"
             << "events { worker_connections 64; }\n"
             << "http {\n  access_log off;\n  client_body_temp_path " << n << "/body;\n  proxy_temp_path " << n
             << "/proxy;\n  fastcgi_temp_path " << n << "/fastcgi;\n  uwsgi_temp_path " << n << "/uwsgi;\n"
             << "  scgi_temp_path " << n << "/scgi;\n  default_type application/octet-stream;\n"
             << "  server {\n    listen 127.0.0.1:" << httpPort_ << ";\n    root " << (work_ / "store").string()
             << ";\n    autoindex off;\n  }\n}\n";
    }

    std::filesystem::path work_;
    std::string user_;
    std::string password_;
    int ftpPort_ = 0;
    int httpPort_ = 0;
    Server ftp_;
    Server http_;
};

// A bare FTP control conversation, to see what the shared account may and may not do.
class FtpDialog {
  public:
    explicit FtpDialog(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        greeting_ = Reply();
    }
    ~FtpDialog() { ::close(fd_); }
    FtpDialog(const FtpDialog&) = delete;
    FtpDialog& operator=(const FtpDialog&) = delete;

    const std::string& Greeting() const { return greeting_; }

    // Sends one command and returns the server's reply line ("" when none came).
    std::string Send(const std::string& command) {
        const std::string line = command + "\r\n";
        ::send(fd_, line.data(), line.size(), MSG_NOSIGNAL);
        return Reply();
    }

  private:
    std::string Reply() {
        std::string text;
        while (text.find('\n') == std::string::npos) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) {
                break;
            }
            char c[256];
            const ssize_t n = ::recv(fd_, c, sizeof(c), 0);
            if (n <= 0) {
                break;
            }
            text.append(c, static_cast<std::size_t>(n));
        }
        return text.substr(0, text.find('\r'));
    }

    int fd_ = -1;
    std::string greeting_;
};

} // namespace zel::test
