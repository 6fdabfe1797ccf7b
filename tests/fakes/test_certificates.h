#pragma once

#include "fakes/test_support.h"

#include <string>

namespace orvenda::test {

// A certificate authority made afresh for one test, and a server certificate it signed for
// 127.0.0.1. The authority's certificate is written to a file that a client can be told to
// trust; no key is ever stored in the repository.
class TestCertificates {
public:
    TestCertificates();

    // PEM file holding the authority's certificate.
    const std::string& CaFile() const { return caFile_; }
    // The server's certificate and private key, PEM.
    const std::string& ServerCertPem() const { return serverCert_; }
    const std::string& ServerKeyPem() const { return serverKey_; }

private:
    TempDir dir_;
    std::string caFile_;
    std::string serverCert_;
    std::string serverKey_;
};

} // namespace orvenda::test
