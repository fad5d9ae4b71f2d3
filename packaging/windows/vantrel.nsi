; Vantrel's installer for 64-bit Windows. scripts/build-windows.sh runs
;   makensis -DVERSION=1.0.1 -DSTAGE=<folder laid out> -DFILES=<generated lists> -DOUTFILE=<exe> vantrel.nsi
; FILES holds files.nsh and unfiles.nsh: the File and Delete lines of exactly
; what STAGE holds, so that the uninstaller removes what was installed and
; nothing else (the analyst's own data in %APPDATA%\Vantrel stays).
;
; For everyone on the computer (Program Files, asks for an administrator) or
; for the analyst alone (their own programs folder): chosen on the first page,
; or on the command line with /AllUsers or /CurrentUser; /S installs silently.
;
; Vantrel's databases are SQLite files named *.mdb, as Access's are: the
; installer registers Vantrel.Database and offers it among the programs that
; open .mdb files (OpenWithProgids, and Default Programs' capabilities), and
; leaves the program that opens .mdb files as it was.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define APP "Vantrel"
!define PROGID "Vantrel.Database"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"
!define CAPABILITIES_KEY "Software\Vantrel\Capabilities"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\Vantrel"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\Vantrel"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include x64.nsh

!define MUI_ICON "${STAGE}\vantrel.ico"
!define MUI_UNICON "${STAGE}\vantrel.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vantrel.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${APP}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Vantrel"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${APP} needs 64-bit Windows." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Vantrel"
  SetOutPath "$INSTDIR"
  !include "${FILES}\files.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; SHCTX is HKLM for everyone, HKCU for the analyst alone.
  WriteRegStr SHCTX "Software\Vantrel" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "Software\Vantrel" "InstallMode" "$MultiUser.InstallMode"

  ; Vantrel's own kind of file, offered for .mdb beside whatever opens them now.
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Vantrel database"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "FriendlyTypeName" "Vantrel database"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" '"$INSTDIR\vantrel.exe",0'
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\vantrel.exe" "%1"'
  WriteRegStr SHCTX "Software\Classes\.mdb\OpenWithProgids" "${PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\Applications\vantrel.exe" "FriendlyAppName" "${APP}"
  WriteRegStr SHCTX "Software\Classes\Applications\vantrel.exe\SupportedTypes" ".mdb" ""
  WriteRegStr SHCTX "Software\Classes\Applications\vantrel.exe\shell\open\command" "" '"$INSTDIR\vantrel.exe" "%1"'
  WriteRegStr SHCTX "${CAPABILITIES_KEY}" "ApplicationName" "${APP}"
  WriteRegStr SHCTX "${CAPABILITIES_KEY}" "ApplicationDescription" "Strain Index analysis"
  WriteRegStr SHCTX "${CAPABILITIES_KEY}\FileAssociations" ".mdb" "${PROGID}"
  WriteRegStr SHCTX "Software\RegisteredApplications" "${APP}" "${CAPABILITIES_KEY}"

  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\vantrel.exe" "" "$INSTDIR\vantrel.exe" 0 \
    SW_SHOWNORMAL "" "Rate the risk of hand-intensive job tasks with the Strain Index"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\vantrel.exe",0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KB}

  ; Explorer reads the file types again.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${APP}.lnk"

  DeleteRegValue SHCTX "Software\Classes\.mdb\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.mdb\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\.mdb"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  DeleteRegKey SHCTX "Software\Classes\Applications\vantrel.exe"
  DeleteRegValue SHCTX "Software\RegisteredApplications" "${APP}"
  DeleteRegKey SHCTX "${CAPABILITIES_KEY}"
  DeleteRegValue SHCTX "Software\Vantrel" "InstallLocation"
  DeleteRegValue SHCTX "Software\Vantrel" "InstallMode"
  ; The team database an administrator or the analyst set stays.
  DeleteRegKey /ifempty SHCTX "Software\Vantrel"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  !include "${FILES}\unfiles.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
