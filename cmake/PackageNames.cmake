# The version and the file names of the suite's packages: one setting for both
# the packages and the installer menu that installs them.
set(SUITE_PACKAGE_VERSION "1.0.14" CACHE STRING "Version of the suite's packages, in their names and control files")
# The package file names; the installer menu forms the same names.
set(SUITE_SERVER_PACKAGE_PATTERN "ソラベルサーバーVer4インストーラ_%s.deb")
set(SUITE_CLIENT_PACKAGE_PATTERN "ソラベルクライアントVer4インストーラ_%s.deb")
# The common part is named as Debian names a package file, with its
# architecture.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE SUITE_PACKAGE_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(SUITE_COMMON_PACKAGE_PATTERN "orlo-common_%s_${SUITE_PACKAGE_ARCHITECTURE}.deb")

