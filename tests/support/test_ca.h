/*
 * Drives the openssl command line to create a self-signed CA in a temporary folder and sign server
 * certificates with it. The constructor writes the CA key and certificate that later Issue calls
 * read. The files share one folder, removed by the destructor, so returned paths are usable only
 * while the object lives.
 */
#pragma once
// A throw-away certificate authority made with openssl for one test suite: its CA certificate
// and server certificates for chosen subject alternative names.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/storage/data_folder.h"

namespace testing_support {

class TestCa {
 public:
  TestCa() : folder_(platform::DataFolder::MakeTemporary("testca")) {
    // -nodes leaves the key unencrypted, so no command stops to ask for a passphrase.
    Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=Parvel "
        "Test CA'"
        " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
        " -keyout " +
        Q(folder_ / "ca.key") + " -out " + Q(caCertificate()));
  }
  ~TestCa() {
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // A copy would delete the folder the other object still uses.
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  std::filesystem::path caCertificate() const { return folder_ / "ca.crt"; }

  struct Server {
    std::filesystem::path certificate;
    std::filesystem::path key;
  };
  // A server certificate signed by this CA; `altNames` as openssl writes them ("IP:127.0.0.1").
  Server Issue(const std::string& name, const std::string& altNames) const {
    // File names derive from name, so issuing the same name again overwrites the earlier pair.
    Server s{folder_ / (name + ".crt"), folder_ / (name + ".key")};
    auto csr = folder_ / (name + ".csr");
    auto ext = folder_ / (name + ".ext");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(ext) << "subjectAltName=" << altNames << "\nextendedKeyUsage=serverAuth\n";
    Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=" + name +
        "' -keyout " + Q(s.key) + " -out " + Q(csr));
    Run("openssl x509 -req -days 2 -in " + Q(csr) + " -CA " + Q(caCertificate()) + " -CAkey " +
        Q(folder_ / "ca.key") + " -CAcreateserial -extfile " + Q(ext) + " -out " + Q(s.certificate));
    return s;
  }

 private:
  static std::string Q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
  static void Run(const std::string& command) {
    // Output is discarded; the exception carries only the command.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
      throw std::runtime_error("failed: " + command);
  }
  std::filesystem::path folder_;
};

}  // namespace testing_support
