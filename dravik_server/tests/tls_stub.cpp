/*
 * Creates a self-signed certificate on disk and serves HTTPS with it on 127.0.0.1. The TlsStub
 * constructor loads the certificate, binds, queues the first accept and then starts the thread
 * that runs the io_context. From there accept, handshake, read, handler and write follow one
 * another as callbacks on that thread, one request per connection. The list of calls is shared
 * with the test's own threads, so it is touched only under the mutex. The test's handler runs on
 * the stub's thread, so whatever it shares with the test needs its own protection.
 */
#include "tls_stub.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace dravik::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

// The certificate is its own issuer and is marked as a CA, so a client can be given the same PEM
// file as its trust root. At least one host is required: at(0) supplies the common name and throws
// on an empty list.
TestCertificate makeTestCertificate(const std::filesystem::path& folder,
                                    const std::vector<std::string>& hosts) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("no test key");
  X509* cert = X509_new();
  // The field counts from zero, so 2 means X.509 v3, the version that allows the extensions added
  // below.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from an hour ago until a day from now, so a slightly slow clock still accepts it.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(hosts.at(0).c_str()), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  std::string alt;
  // Two hosts "a" and "b" give "DNS:a,DNS:b".
  for (const std::string& h : hosts) alt += (alt.empty() ? "DNS:" : ",DNS:") + h;
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, alt},
                                   std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    // The certificate takes a copy, so the extension is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last because the signature covers every field and extension set above.
  X509_sign(cert, key, EVP_sha256());
  TestCertificate out{folder / "stub-cert.pem", folder / "stub-key.pem"};
  FILE* c = std::fopen(out.cert.c_str(), "w");
  PEM_write_X509(c, cert);
  std::fclose(c);
  FILE* k = std::fopen(out.key.c_str(), "w");
  PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

// The io_context is declared first because the acceptor is built from it and must be destroyed
// before it.
struct TlsStub::Impl {
  asio::io_context ioc;
  ssl::context tls{ssl::context::tls_server};
  tcp::acceptor acceptor{ioc};
  Handler handler;
  mutable std::mutex mutex;
  std::vector<StubCall> calls;
  std::thread thread;

  void accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec) return;
      auto stream = std::make_shared<beast::ssl_stream<beast::tcp_stream>>(std::move(socket), tls);
      // This one limit spans handshake, read and reply, as nothing renews it.
      beast::get_lowest_layer(*stream).expires_after(std::chrono::seconds(20));
      stream->async_handshake(ssl::stream_base::server, [this, stream](beast::error_code handshakeError) {
        if (!handshakeError) read(stream);
      });
      accept();
    });
  }

  void read(std::shared_ptr<beast::ssl_stream<beast::tcp_stream>> stream) {
    auto buffer = std::make_shared<beast::flat_buffer>();
    auto request = std::make_shared<http::request<http::string_body>>();
    http::async_read(
        *stream, *buffer, *request, [this, stream, buffer, request](beast::error_code ec, std::size_t) {
          if (ec) return;
          StubCall call{std::string(request->method_string()), std::string(request->target()),
                        request->body(), std::string((*request)[http::field::authorization])};
          {
            // The lock ends before the handler runs, so a handler may itself call calls().
            // Recording before answering means a client that has its reply finds its request
            // listed.
            std::lock_guard lock(mutex);
            calls.push_back(call);
          }
          const StubAnswer answer = handler(call);
          auto response = std::make_shared<http::response<http::string_body>>(
              static_cast<http::status>(answer.status), 11);
          response->set(http::field::content_type, answer.contentType);
          response->body() = answer.body;
          response->keep_alive(false);
          response->prepare_payload();
          http::async_write(*stream, *response, [stream, response](beast::error_code, std::size_t) {
            beast::get_lowest_layer(*stream).close();
          });
        });
  }
};

TlsStub::TlsStub(const TestCertificate& certificate, Handler handler) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.handler = std::move(handler);
  s.tls.use_certificate_chain_file(certificate.cert.string());
  s.tls.use_private_key_file(certificate.key.string(), ssl::context::pem);
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  s.acceptor.open(endpoint.protocol());
  s.acceptor.bind(endpoint);
  s.acceptor.listen();
  // An accept must be pending before the thread starts, or run() would find no work and return at
  // once.
  s.accept();
  s.thread = std::thread([&s] { s.ioc.run(); });
}

TlsStub::~TlsStub() {
  // The thread uses Impl by reference, so it is stopped and joined before impl_ is destroyed.
  impl_->ioc.stop();
  impl_->thread.join();
}

int TlsStub::port() const {
  return impl_->acceptor.local_endpoint().port();
}

std::vector<StubCall> TlsStub::calls() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->calls;
}

}  // namespace dravik::testing
