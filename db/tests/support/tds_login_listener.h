#pragma once
// A stand-in SQL Server for tests of logging in: it listens on 127.0.0.1 (a free port), takes
// one connection, answers the client's pre-login with "encryption not supported", reads the
// LOGIN7 packet, decodes its user name, password, application name and database, and closes
// the connection. The client then fails to log in, which is all such a test needs: what the
// server received is in login().

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/utf8.h"

namespace db::test_support {

struct TdsLogin {
    std::string user;
    std::string password;
    std::string application;
    std::string database;
};

class TdsLoginListener {
public:
    TdsLoginListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0 && ::listen(fd_, 1) == 0)
            port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~TdsLoginListener()
    {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    TdsLoginListener(const TdsLoginListener&) = delete;
    TdsLoginListener& operator=(const TdsLoginListener&) = delete;

    int port() const { return port_; }

    // What the client logged in with; nothing when no LOGIN7 packet came within the time.
    std::optional<TdsLogin> login(std::chrono::seconds wait = std::chrono::seconds(10))
    {
        if (result_.wait_for(wait) != std::future_status::ready)
            return std::nullopt;
        return result_.get();
    }

    // A text of LOGIN7 as the server decodes it: the password's bytes are XORed with 0xA5 and
    // have their nibbles swapped by the client; both are undone here. Texts are UTF-16LE.
    static std::string decodeText(const std::vector<std::uint8_t>& login, std::size_t field, bool password)
    {
        if (login.size() < field + 4)
            return "?";
        const std::size_t offset = login[field] | (login[field + 1] << 8);
        const std::size_t chars = login[field + 2] | (login[field + 3] << 8);
        if (offset + chars * 2 > login.size())
            return "?";
        std::u16string text;
        for (std::size_t i = 0; i < chars; ++i) {
            std::uint8_t lo = login[offset + 2 * i], hi = login[offset + 2 * i + 1];
            if (password) {
                auto undo = [](std::uint8_t b) {
                    b ^= 0xA5;
                    return static_cast<std::uint8_t>((b << 4) | (b >> 4));
                };
                lo = undo(lo);
                hi = undo(hi);
            }
            text += static_cast<char16_t>(lo | (hi << 8));
        }
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            }
            platform::utf8::append(out, c);
        }
        return out;
    }

private:
    // One TDS packet's payload and type; false when the client closed or nothing came in time.
    bool readPacket(int fd, std::uint8_t& type, std::vector<std::uint8_t>& payload)
    {
        payload.clear();
        for (;;) {
            std::uint8_t header[8];
            if (!readAll(fd, header, sizeof header))
                return false;
            type = header[0];
            const std::size_t length = (header[2] << 8) | header[3];
            if (length < 8)
                return false;
            std::vector<std::uint8_t> part(length - 8);
            if (!readAll(fd, part.data(), part.size()))
                return false;
            payload.insert(payload.end(), part.begin(), part.end());
            if (header[1] & 0x01)  // end of message
                return true;
        }
    }

    bool readAll(int fd, std::uint8_t* data, std::size_t size)
    {
        std::size_t done = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (done < size) {
            pollfd p{fd, POLLIN, 0};
            if (stop_ || std::chrono::steady_clock::now() > until)
                return false;
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const ssize_t n = ::recv(fd, data + done, size - done, 0);
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The answer to the pre-login: version 15.0, encryption not supported.
    static std::vector<std::uint8_t> preLoginAnswer()
    {
        const std::vector<std::uint8_t> payload = {
            0x00, 0x00, 0x0B, 0x00, 0x06,        // VERSION at 11, 6 bytes
            0x01, 0x00, 0x11, 0x00, 0x01,        // ENCRYPTION at 17, 1 byte
            0xFF,                                // end of the options
            0x0F, 0x00, 0x07, 0xD0, 0x00, 0x00,  // 15.0.2000.0
            0x02,                                // ENCRYPT_NOT_SUP
        };
        const std::size_t length = payload.size() + 8;
        std::vector<std::uint8_t> packet = {0x04, 0x01, static_cast<std::uint8_t>(length >> 8),
                                            static_cast<std::uint8_t>(length & 0xFF), 0, 0, 1, 0};
        packet.insert(packet.end(), payload.begin(), payload.end());
        return packet;
    }

    void serve()
    {
        std::optional<TdsLogin> got;
        int client = -1;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (fd_ >= 0 && client < 0 && !stop_ && std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0)
                client = ::accept(fd_, nullptr, nullptr);
        }
        std::uint8_t type = 0;
        std::vector<std::uint8_t> payload;
        while (client >= 0 && readPacket(client, type, payload)) {
            if (type == 0x12) {  // pre-login
                const auto answer = preLoginAnswer();
                if (::send(client, answer.data(), answer.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(answer.size()))
                    break;
            } else if (type == 0x10) {  // LOGIN7
                TdsLogin l;
                l.user = decodeText(payload, 40, false);
                l.password = decodeText(payload, 44, true);
                l.application = decodeText(payload, 48, false);
                l.database = decodeText(payload, 68, false);
                got = l;
                break;
            } else {
                break;
            }
        }
        if (client >= 0)
            ::close(client);
        promise_.set_value(got);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::promise<std::optional<TdsLogin>> promise_;
    std::shared_future<std::optional<TdsLogin>> result_ = promise_.get_future().share();
    std::thread thread_;
};

}  // namespace db::test_support
