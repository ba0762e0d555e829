/*
 * Drives the openssl command line to make keys and certificates as files in a folder. The
 * authority's constructor writes its self-signed certificate and key, plus the index, serial and
 * config files that `openssl ca` reads. Each Issue call then makes a key and a signing request for
 * a host, and has the authority sign it. SelfSignedCertificate skips the authority altogether. A
 * failing openssl run throws std::runtime_error naming the command.
 */
#include "tests/support/test_certificates.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

// Elliptic-curve keys: made at once, where RSA keys take a good part of a second each.
constexpr char kNewKey[] = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";

// Single quotes keep the shell from splitting a path that contains spaces.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

void Run(const std::string& command) {
    // Output goes to /dev/null to keep openssl's messages out of test logs. Any nonzero result
    // from std::system becomes an exception, including a shell that could not run.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
        throw std::runtime_error("openssl failed: " + command);
    }
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TestAuthority::TestAuthority(std::filesystem::path folder, const std::string& name)
    : m_folder(std::move(folder)),
      m_name(name),
      m_certificate(m_folder / (name + ".pem")),
      m_key(m_folder / (name + ".key")) {
    std::filesystem::create_directories(m_folder / (name + "-issued"));
    Run("openssl req -x509 " + std::string(kNewKey) + " -days 30 -subj '/CN=" + name +
        "' -keyout " + Quoted(m_key) + " -out " + Quoted(m_certificate));
    // `openssl ca` keeps a register of what it issued; it alone can date a certificate
    // into the past.
    WriteText(m_folder / (name + "-index.txt"), "");
    // The serial file holds the next serial number in hex, and `openssl ca` advances it with each
    // certificate it signs.
    WriteText(m_folder / (name + "-serial"), "01\n");
    // copy_extensions = copy carries the request's subjectAltName into the issued certificate.
    // unique_subject = no lets the same host be issued more than once. The policy requires a
    // common name, which each request supplies.
    WriteText(m_folder / (name + ".cnf"),
              "[ca]\ndefault_ca = own\n"
              "[own]\n"
              "database = " +
                  (m_folder / (name + "-index.txt")).string() +
                  "\n"
                  "serial = " +
                  (m_folder / (name + "-serial")).string() +
                  "\n"
                  "new_certs_dir = " +
                  (m_folder / (name + "-issued")).string() +
                  "\n"
                  "certificate = " +
                  m_certificate.string() +
                  "\n"
                  "private_key = " +
                  m_key.string() +
                  "\n"
                  "default_md = sha256\npolicy = any\nunique_subject = no\n"
                  "copy_extensions = copy\n"
                  "[any]\ncommonName = supplied\n");
}

ServerCertificate TestAuthority::Issue(const std::string& host) const {
    return Issue(host, "", "");
}

ServerCertificate TestAuthority::Issue(const std::string& host, const std::string& start,
                                       const std::string& end) const {
    // Host and both dates are in the file stem, so the same host issued with other dates gets
    // other files. With no dates, host "localhost" from authority "ca" gives the stem
    // "ca-localhost--".
    const std::string stem = m_name + "-" + host + "-" + start + "-" + end;
    const ServerCertificate issued{m_folder / (stem + ".pem"), m_folder / (stem + ".key")};
    const std::filesystem::path request = m_folder / (stem + ".csr");
    Run("openssl req -new " + std::string(kNewKey) + " -subj '/CN=" + host +
        "' -addext 'subjectAltName=DNS:" + host + "' -keyout " + Quoted(issued.key) + " -out " +
        Quoted(request));
    // An empty start means 30 days from now, and end is then ignored. Otherwise start and end are
    // passed to openssl as given.
    const std::string dates =
        start.empty() ? std::string("-days 30") : "-startdate " + start + " -enddate " + end;
    Run("openssl ca -batch -notext -config " + Quoted(m_folder / (m_name + ".cnf")) + " " + dates +
        " -in " + Quoted(request) + " -out " + Quoted(issued.certificate));
    return issued;
}

ServerCertificate SelfSignedCertificate(const std::filesystem::path& folder,
                                        const std::string& host) {
    const ServerCertificate made{folder / ("self-" + host + ".pem"),
                                 folder / ("self-" + host + ".key")};
    // Made like an issued certificate, with the host in both CN and subjectAltName, but signed by
    // its own key instead of an authority's.
    Run("openssl req -x509 " + std::string(kNewKey) + " -days 30 -subj '/CN=" + host +
        "' -addext 'subjectAltName=DNS:" + host + "' -keyout " + Quoted(made.key) + " -out " +
        Quoted(made.certificate));
    return made;
}
