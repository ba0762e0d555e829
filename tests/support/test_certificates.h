// Certificates for TLS tests, made in a folder of the test's with the openssl command:
// an authority of the test's own and the server certificates it issues. The machine's
// certificate store is never touched; a download trusts the authority only where the
// test names its file (BatchSettings::certificateAuthorities).
#pragma once

#include <filesystem>
#include <string>

struct ServerCertificate {
    std::filesystem::path certificate;  // PEM
    std::filesystem::path key;          // PEM, without a password
};

class TestAuthority {
public:
    // Makes the authority's key and certificate in `folder`, under `name`.
    TestAuthority(std::filesystem::path folder, const std::string& name);

    // The authority's certificate, to be trusted.
    const std::filesystem::path& File() const { return m_certificate; }

    // A certificate for the host `host`, valid from now for a month.
    ServerCertificate Issue(const std::string& host) const;
    // One valid from `start` until `end` only, both as "YYYYMMDDHHMMSSZ".
    ServerCertificate Issue(const std::string& host, const std::string& start,
                            const std::string& end) const;

private:
    std::filesystem::path m_folder;
    std::string m_name;
    std::filesystem::path m_certificate;
    std::filesystem::path m_key;
};

// A certificate for `host` that no authority issued: it signs itself.
ServerCertificate SelfSignedCertificate(const std::filesystem::path& folder,
                                        const std::string& host);
