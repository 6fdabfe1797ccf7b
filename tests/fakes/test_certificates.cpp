/*
 * Makes a throwaway authority and a server certificate signed by it, using OpenSSL. The
 * constructor creates the authority first, since its certificate and key are needed to issue the
 * server's, then turns the results into PEM text and writes the authority's certificate to a file.
 * Owning pointers free the OpenSSL objects when a step fails, and Check turns such a failure into
 * an exception.
 */
#include "fakes/test_certificates.h"

#include <memory>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace orvenda::test {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
struct BioFree {
    void operator()(BIO* b) const { BIO_free(b); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("test certificates: ") + what + " failed");
}

KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key generation");
    return key;
}

// The context names the subject and the issuer, from which the key identifiers are worked out.
// X509_add_ext stores a copy, so the extension made here is freed afterwards.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "extension");
    Check(X509_add_ext(cert, ext, -1) == 1, "adding an extension");
    X509_EXTENSION_free(ext);
}

// A certificate for key named commonName, signed by issuerKey as issuer (itself when null).
CertPtr NewCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer,
                EVP_PKEY* issuerKey) {
    CertPtr cert(X509_new());
    Check(cert != nullptr, "certificate");
    X509* c = cert.get();
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Valid from an hour ago, so a clock slightly behind still accepts it, until 24 hours from
    // now.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    // The public key must be set by now, as this identifier is its hash. It also has to precede
    // the authority's identifier: a self-signed certificate is its own issuer, and the next line
    // copies the identifier from there.
    AddExtension(c, signer, NID_subject_key_identifier, "hash");
    AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
    if (issuer) {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
        // Clients that connect to an IP address look for it among the alternative names as an IP
        // entry, not as a DNS name.
        AddExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1");
    } else {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Signing comes last because the signature covers all the fields above. X509_sign returns the
    // signature's length, so success is any value above 0.
    Check(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

// write must return 1 on success, as the PEM_write_bio functions do. The bytes belong to the BIO,
// so they are copied into the string before it is freed.
template <typename Write> std::string Pem(Write write) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    Check(bio && write(bio.get()) == 1, "PEM encoding");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

} // namespace

// The authority's key lives just as long as this constructor, so nothing more can be signed with
// it later. The file stays until dir_ is destroyed with the object.
TestCertificates::TestCertificates() {
    const KeyPtr caKey = NewKey();
    const CertPtr ca = NewCert(caKey.get(), "Orvenda test authority", 1, nullptr, nullptr);
    const KeyPtr serverKey = NewKey();
    const CertPtr server = NewCert(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get());

    serverCert_ = Pem([&](BIO* b) { return PEM_write_bio_X509(b, server.get()); });
    serverKey_ = Pem([&](BIO* b) {
        // No cipher or passphrase is given, so the key is written unencrypted and can be loaded
        // without a prompt.
        return PEM_write_bio_PrivateKey(b, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    caFile_ = dir_.str() + "ca.pem";
    WriteFile(caFile_, Pem([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); }));
}

} // namespace orvenda::test
