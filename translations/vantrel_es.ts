<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>vantrel::access::AccessError</name>
    <message>
        <location filename="../src/access/AccessFile.cpp" line="+42"/>
        <source>cannot be read: it is damaged, or encrypted in a way Vantrel cannot read.</source>
        <translation>no se puede leer: está dañada o cifrada de un modo que Vantrel no puede leer.</translation>
    </message>
    <message>
        <location line="+235"/>
        <source>holds a text in column %1 that is too long for Vantrel to read whole.</source>
        <translation>contiene en la columna %1 un texto demasiado largo para que Vantrel lo lea entero.</translation>
    </message>
    <message>
        <location line="+18"/>
        <location filename="../src/access/AccessFile_win.cpp" line="+83"/>
        <source>The Access database &quot;%1&quot; %2</source>
        <translation>La base de datos de Access &quot;%1&quot; %2</translation>
    </message>
    <message>
        <location line="+27"/>
        <location filename="../src/access/AccessFile_win.cpp" line="-44"/>
        <source>was not found.</source>
        <translation>no se encontró.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location filename="../src/access/AccessFile_win.cpp" line="+3"/>
        <source>is a folder, not an Access database.</source>
        <translation>es una carpeta, no una base de datos de Access.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../src/access/AccessFile_win.cpp" line="+4"/>
        <source>is a named pipe (FIFO), not an Access database.</source>
        <translation>es una tubería con nombre (FIFO), no una base de datos de Access.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../src/access/AccessFile_win.cpp" line="+4"/>
        <source>is a device, not an Access database.</source>
        <translation>es un dispositivo, no una base de datos de Access.</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../src/access/AccessFile_win.cpp" line="+6"/>
        <source>is not a file.</source>
        <translation>no es un archivo.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../src/access/AccessFile_win.cpp" line="+4"/>
        <source>is not a Microsoft Access database.</source>
        <translation>no es una base de datos de Microsoft Access.</translation>
    </message>
    <message>
        <location line="+62"/>
        <location filename="../src/access/AccessFile_win.cpp" line="+19"/>
        <source>has no table %1.</source>
        <translation>no tiene la tabla %1.</translation>
    </message>
    <message>
        <location filename="../src/access/StrainImport.cpp" line="+29"/>
        <source>a number that is not finite</source>
        <translation>un número que no es finito</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>lacks the column %1 in table Strain.</source>
        <translation>no tiene la columna %1 en la tabla Strain.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>lacks the columns %1 in table Strain.</source>
        <translation>no tiene las columnas %1 en la tabla Strain.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>keeps %1 of table Strain as %2, which has no text to bring over.</source>
        <translation>guarda %1 de la tabla Strain como %2, que no tiene texto que traer.</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>could not be kept as &quot;%1&quot;: %2.</source>
        <translation>no se pudo conservar como &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>a date outside the years 100 to 9999</source>
        <translation>una fecha fuera de los años 100 a 9999</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>binary data, which has no text</source>
        <translation>datos binarios, que no tienen texto</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>holds an analysis in table Strain whose uniqueid is not a whole number (row %1).</source>
        <translation>contiene en la tabla Strain un análisis cuyo uniqueid no es un número entero (fila %1).</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>holds two analyses with uniqueid %1 in table Strain.</source>
        <translation>contiene en la tabla Strain dos análisis con uniqueid %1.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>holds %1 in column %2 of table Strain, uniqueid %3.</source>
        <translation>contiene %1 en la columna %2 de la tabla Strain, uniqueid %3.</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>The file &quot;%1&quot; already exists; Vantrel writes the analyses only into a new file.</source>
        <translation>El archivo &quot;%1&quot; ya existe; Vantrel solo escribe los análisis en un archivo nuevo.</translation>
    </message>
    <message>
        <location filename="../src/access/AccessFile_win.cpp" line="-16"/>
        <source>cannot be read: the Windows version of Vantrel has no reader for Access databases. Convert it with Vantrel on Linux, then open the converted file here.</source>
        <translation>no se puede leer: la versión de Vantrel para Windows no tiene lector de bases de datos de Access. Conviértala con Vantrel en Linux y abra aquí el archivo convertido.</translation>
    </message>
</context>
<context>
    <name>vantrel::app::SuggestExertions</name>
    <message>
        <location filename="../src/app/SuggestExertions.cpp" line="+27"/>
        <source>The rectangle %1 is not inside the picture of %2, which is %3 × %4 pixels.</source>
        <translation>El rectángulo %1 no está dentro de la imagen de %2, que mide %3 × %4 píxeles.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The rectangle %1 is too small: it needs at least 4 × 4 pixels.</source>
        <translation>El rectángulo %1 es demasiado pequeño: necesita al menos 4 × 4 píxeles.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The period from %1 s to %2 s is not inside %3, which lasts %4 s.</source>
        <translation>El periodo de %1 s a %2 s no está dentro de %3, que dura %4 s.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The period from %1 s to %2 s holds no frame of %3.</source>
        <translation>El periodo de %1 s a %2 s no contiene ningún fotograma de %3.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 could not be written: %2</source>
        <translation>No se pudo escribir %1: %2</translation>
    </message>
</context>
<context>
    <name>vantrel::data::DatabaseError</name>
    <message>
        <location filename="../src/data/CsvExport.cpp" line="+41"/>
        <location line="+100"/>
        <source>The analyses were not exported: %1</source>
        <translation>No se exportaron los análisis: %1</translation>
    </message>
    <message>
        <location line="-97"/>
        <source>The file &quot;%1&quot; could not be written: %2.</source>
        <translation>No se pudo escribir el archivo &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <location filename="../src/data/Cursor.cpp" line="+25"/>
        <source>There is no current record.</source>
        <translation>No hay ningún registro actual.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The record no longer exists; another user or program deleted it.</source>
        <translation>El registro ya no existe; otro usuario u otro programa lo eliminó.</translation>
    </message>
    <message>
        <location line="+238"/>
        <source>There is no record at position %1.</source>
        <translation>No hay ningún registro en la posición %1.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Table Strain has no column &quot;%1&quot;.</source>
        <translation>La tabla Strain no tiene la columna &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>The ID of a record is given by the database and cannot be changed.</source>
        <translation>El ID de un registro lo asigna la base de datos y no se puede cambiar.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The record no longer exists; another user or program deleted it. Your changes to it could not be saved.</source>
        <translation>El registro ya no existe; otro usuario u otro programa lo eliminó. No se pudieron guardar sus cambios en él.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Another user or program changed this record after it was read; your changes to it were not saved.</source>
        <translation>Otro usuario u otro programa cambió este registro después de leerse; no se guardaron sus cambios en él.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The record could not be written; your changes to it were not saved.</source>
        <translation>No se pudo escribir el registro; no se guardaron sus cambios en él.</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>There is no new record to store.</source>
        <translation>No hay ningún registro nuevo que guardar.</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Another user or program changed this record after it was read; it was not deleted.</source>
        <translation>Otro usuario u otro programa cambió este registro después de leerse; no se eliminó.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The remembered record no longer exists.</source>
        <translation>El registro recordado ya no existe.</translation>
    </message>
    <message>
        <location filename="../src/data/MissingColumns.h" line="+23"/>
        <source>lacks the column %1 in table Strain.</source>
        <translation>no tiene la columna %1 en la tabla Strain.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>lacks the columns %1 in table Strain.</source>
        <translation>no tiene las columnas %1 en la tabla Strain.</translation>
    </message>
    <message>
        <location filename="../src/data/OpenStore.cpp" line="+46"/>
        <source>The analysis with ID %1 holds in column %2 bytes that are no text (not UTF-8, or a zero byte), which a team database cannot store.</source>
        <translation>El análisis con ID %1 contiene en la columna %2 bytes que no son texto (no son UTF-8, o un byte cero), que una base de datos del equipo no puede guardar.</translation>
    </message>
    <message>
        <location filename="../src/data/OutputFile.cpp" line="+151"/>
        <source>is a device, not a file</source>
        <translation>es un dispositivo, no un archivo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>is a named pipe (FIFO), not a file</source>
        <translation>es una tubería con nombre (FIFO), no un archivo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>is a socket, not a file</source>
        <translation>es un socket, no un archivo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>is a folder, not a file</source>
        <translation>es una carpeta, no un archivo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>is a symbolic link, which Vantrel never replaces by a file</source>
        <translation>es un enlace simbólico, que Vantrel nunca reemplaza por un archivo</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <location line="+57"/>
        <source>%1 %2; it was left as it is.</source>
        <translation>%1 %2; se dejó como estaba.</translation>
    </message>
    <message>
        <location line="+293"/>
        <source>%1 is the database that is open; writing over it would destroy its analyses.</source>
        <translation>%1 es la base de datos abierta; escribir encima destruiría sus análisis.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1 is a database; writing over it would destroy it.</source>
        <translation>%1 es una base de datos; escribir encima la destruiría.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1 belongs to the database %2; writing there would damage it.</source>
        <translation>%1 pertenece a la base de datos %2; escribir ahí la dañaría.</translation>
    </message>
    <message>
        <location filename="../src/data/StrainDatabaseFile.cpp" line="+22"/>
        <location filename="../src/data/StrainDatabaseWriter.cpp" line="+26"/>
        <source>already exists; it was left as it is.</source>
        <translation>ya existe; se dejó como estaba.</translation>
    </message>
    <message>
        <location line="+55"/>
        <location filename="../src/data/StrainDatabaseWriter.cpp" line="+4"/>
        <source>could not be written: %1.</source>
        <translation>no se pudo escribir: %1.</translation>
    </message>
    <message>
        <location filename="../src/data/StrainDatabaseWriter.cpp" line="+43"/>
        <location line="+12"/>
        <location line="+9"/>
        <source>The new database is already complete.</source>
        <translation>La base de datos nueva ya está completa.</translation>
    </message>
    <message>
        <location filename="../src/data/cursor/EditBuffer.cpp" line="+67"/>
        <source>There is no conflict to settle for column %1.</source>
        <translation>No hay ningún conflicto que resolver en la columna %1.</translation>
    </message>
    <message>
        <location filename="../src/data/jobs/BackedJobStore.cpp" line="+146"/>
        <source>has no tables for jobs yet, and your login may not make them: vantrel --create-team-database with its URI makes them. Nothing was saved.</source>
        <translation>todavía no tiene tablas para puestos, y su usuario no puede crearlas: vantrel --create-team-database con su URI las crea. No se guardó nada.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>has no tables for jobs yet, and your login may not make them: vantrel --create-team-database with its URI makes them.</source>
        <translation>todavía no tiene tablas para puestos, y su usuario no puede crearlas: vantrel --create-team-database con su URI las crea.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>has no column for a job&apos;s notes yet, and your login may not add it: vantrel --create-team-database with its URI adds it. Nothing was saved.</source>
        <translation>todavía no tiene columna para las notas de un puesto, y su usuario no puede añadirla: vantrel --create-team-database con su URI la añade. No se guardó nada.</translation>
    </message>
    <message>
        <location line="+163"/>
        <source>The job &quot;%1&quot; was changed elsewhere since it was shown: the %2 is no longer what was shown. Nothing was deleted.</source>
        <translation>El puesto &quot;%1&quot; se modificó en otro lugar después de mostrarse: el campo &quot;%2&quot; ya no contiene lo que se mostraba. No se eliminó nada.</translation>
    </message>
    <message>
        <location filename="../src/data/jobs/JobChanges.cpp" line="+44"/>
        <source>%1 of %2</source>
        <translation>%1 de %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>none</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>department</source>
        <translation>departamento</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>job title</source>
        <translation>nombre del puesto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>date</source>
        <translation>fecha</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>analyst</source>
        <translation>analista</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>notes</source>
        <translation>notas</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1995 analysis</source>
        <translation>análisis de 1995</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>proposed change of</source>
        <translation>cambio propuesto de</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>task name</source>
        <translation>nombre de la tarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>hours per day</source>
        <translation>horas por día</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>sub-task name</source>
        <translation>nombre de la subtarea</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>intensity</source>
        <translation>intensidad</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>intensity scale</source>
        <translation>escala de intensidad</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Borg CR-10</source>
        <translation>Borg CR-10</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>fraction</source>
        <translation>fracción</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>efforts per minute</source>
        <translation>esfuerzos por minuto</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>seconds per exertion</source>
        <translation>segundos por esfuerzo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>posture</source>
        <translation>postura</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>flexion</source>
        <translation>flexión</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>extension</source>
        <translation>extensión</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>posture degrees</source>
        <translation>grados de postura</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The job &quot;%1&quot; was changed elsewhere since it was shown: %2 Nothing was saved.</source>
        <translation>El puesto &quot;%1&quot; se modificó en otro lugar después de mostrarse: %2 No se guardó nada.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>the %1 is no longer what was shown.</source>
        <translation>el campo &quot;%1&quot; ya no contiene lo que se mostraba.</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>task &quot;%1&quot;</source>
        <translation>la tarea &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>sub-task &quot;%1&quot; of %2</source>
        <translation>la subtarea &quot;%1&quot; de %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>the %1 was removed.</source>
        <translation>se eliminó %1.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the %1 was changed, so it was not removed.</source>
        <translation>se modificó %1, así que no se eliminó.</translation>
    </message>
    <message>
        <location line="+165"/>
        <source>order of the sub-tasks of %1</source>
        <translation>orden de las subtareas de %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>order of the tasks</source>
        <translation>orden de las tareas</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1: shown &quot;%2&quot;, stored now &quot;%3&quot;</source>
        <translation>%1: mostrado &quot;%2&quot;, guardado ahora &quot;%3&quot;</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: added since it was shown</source>
        <translation>%1: añadida después de mostrarse</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: removed since it was shown</source>
        <translation>%1: eliminada después de mostrarse</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The job &quot;%1&quot; was changed elsewhere since it was shown: the %2 is no longer what was shown. Nothing was saved.</source>
        <translation>El puesto &quot;%1&quot; se modificó en otro lugar después de mostrarse: el campo &quot;%2&quot; ya no contiene lo que se mostraba. No se guardó nada.</translation>
    </message>
    <message>
        <location line="+100"/>
        <source>holds the job &quot;%1&quot;, whose sub-task &quot;%2&quot; has the posture &quot;%3&quot;, which is neither flexion nor extension. The job is not opened, so that it is not shown as something it is not.</source>
        <translation>contiene el puesto &quot;%1&quot;, cuya subtarea &quot;%2&quot; tiene la postura &quot;%3&quot;, que no es ni flexión ni extensión. El puesto no se abre, para que no se muestre como algo que no es.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>holds the job &quot;%1&quot;, whose sub-task &quot;%2&quot; has the intensity scale &quot;%3&quot;, which is neither fraction nor borg_cr10. The job is not opened, so that it is not shown as something it is not.</source>
        <translation>contiene el puesto &quot;%1&quot;, cuya subtarea &quot;%2&quot; tiene la escala de intensidad &quot;%3&quot;, que no es ni fraction ni borg_cr10. El puesto no se abre, para que no se muestre como algo que no es.</translation>
    </message>
    <message>
        <location line="+105"/>
        <source>sub-tasks of %1</source>
        <translation>las subtareas de %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>tasks</source>
        <translation>las tareas</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>The job &quot;%1&quot; is no longer stored: someone deleted it since it was shown. Nothing was saved.</source>
        <translation>El puesto &quot;%1&quot; ya no está guardado: alguien lo eliminó después de mostrarse. No se guardó nada.</translation>
    </message>
    <message>
        <location filename="../src/data/jobs/PostgresJobStore.cpp" line="+94"/>
        <location filename="../src/data/jobs/SqliteJobStore.cpp" line="+64"/>
        <source>holds a job whose figures are not numbers.</source>
        <translation>contiene un puesto cuyas cifras no son números.</translation>
    </message>
    <message>
        <location filename="../src/data/postgres/Connection.cpp" line="+56"/>
        <source>cannot be reached: the connection to the server was lost; try again when the server is back.</source>
        <translation>no está accesible: se perdió la conexión con el servidor; vuelva a intentarlo cuando el servidor esté de nuevo disponible.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>refused the login.</source>
        <translation>rechazó el inicio de sesión.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>may not be changed by you: you lack the permission for it.</source>
        <translation>no la puede cambiar usted: no tiene permiso para ello.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>is read-only on this server.</source>
        <translation>es de solo lectura en este servidor.</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+310"/>
        <source>does not exist on the server.</source>
        <translation>no existe en el servidor.</translation>
    </message>
    <message>
        <location line="-304"/>
        <source>is in use: another program kept this analysis or the table locked longer than Vantrel waits (a few seconds), so nothing was changed; try again in a moment.</source>
        <translation>está en uso: otro programa mantuvo bloqueado este análisis o la tabla más tiempo del que Vantrel espera (unos segundos), así que no se cambió nada; vuelva a intentarlo en un momento.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>is in use by another analyst and cannot be written now; try again.</source>
        <translation>la está usando otro analista y no se puede escribir ahora; vuelva a intentarlo.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>did not answer in time: the request took longer than the server allows, so it was stopped and nothing was changed.</source>
        <translation>no respondió a tiempo: la petición tardó más de lo que permite el servidor, así que se detuvo y no se cambió nada.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>cannot be written: the server&apos;s disk is full.</source>
        <translation>no se puede escribir: el disco del servidor está lleno.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../src/data/sqlite/Connection.cpp" line="+380"/>
        <source>reported an error: %1.</source>
        <translation>informó de un error: %1.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The team database &quot;%1&quot; %2</source>
        <translation>La base de datos del equipo &quot;%1&quot; %2</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>The server sent a number that is not one.</source>
        <translation>El servidor envió un número que no es un número.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Not enough memory to connect to a server.</source>
        <translation>No hay memoria suficiente para conectarse a un servidor.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>was not opened: you stopped waiting for the server.</source>
        <translation>no se abrió: usted dejó de esperar al servidor.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The address of the team database is not a valid PostgreSQL connection URI (postgresql://server/database).</source>
        <translation>La dirección de la base de datos del equipo no es un URI de conexión de PostgreSQL válido (postgresql://servidor/base_de_datos).</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The address of the team database is not a valid PostgreSQL connection URI (postgresql://server/database): %1.</source>
        <translation>La dirección de la base de datos del equipo no es un URI de conexión de PostgreSQL válido (postgresql://servidor/base_de_datos): %1.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 An &quot;=&quot; inside a value is written %2, and an &quot;&amp;&quot; %3.</source>
        <translation>%1 Un &quot;=&quot; dentro de un valor se escribe %2, y un &quot;&amp;&quot; %3.</translation>
    </message>
    <message>
        <location line="+64"/>
        <source>needs a password, and none was given.</source>
        <translation>necesita una contraseña, y no se dio ninguna.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>cannot be reached: the server did not answer within the time Vantrel waits for it. Check the server&apos;s address and the network, and try again.</source>
        <translation>no está accesible: el servidor no respondió en el tiempo que Vantrel lo espera. Compruebe la dirección del servidor y la red, y vuelva a intentarlo.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>could not be opened: %1.</source>
        <translation>no se pudo abrir: %1.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>refused the login: the user name or password is not right.</source>
        <translation>rechazó el inicio de sesión: el nombre de usuario o la contraseña no son correctos.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>refused the login: %1.</source>
        <translation>rechazó el inicio de sesión: %1.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>could not be opened: the server allows you no further connection (%1).</source>
        <translation>no se pudo abrir: el servidor no le permite ninguna conexión más (%1).</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>cannot be reached: the server does not answer; try again when it is back.</source>
        <translation>no está accesible: el servidor no responde; vuelva a intentarlo cuando esté de nuevo disponible.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>did not finish the request: you stopped waiting for it, so nothing of it was stored.</source>
        <translation>no terminó la petición: usted dejó de esperarla, así que no se guardó nada de ella.</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>is still answering an earlier request of this window; try again in a moment.</source>
        <translation>todavía está respondiendo a una petición anterior de esta ventana; vuelva a intentarlo en un momento.</translation>
    </message>
    <message>
        <location line="+91"/>
        <source>lost the connection before the change was stored, and nothing of it was stored; try again.</source>
        <translation>perdió la conexión antes de guardar el cambio, y no se guardó nada de él; vuelva a intentarlo.</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>stopped answering while a change was being stored, so it is not known yet whether it was stored. Vantrel asks again at the next attempt and stores it only if it was not.</source>
        <translation>dejó de responder mientras se guardaba un cambio, así que todavía no se sabe si se guardó. Vantrel vuelve a preguntarlo en el siguiente intento y solo lo guarda si no se guardó.</translation>
    </message>
    <message>
        <location filename="../src/data/postgres/Connection.h" line="+194"/>
        <source>has no table Strain; vantrel --create-team-database with its URI makes it.</source>
        <translation>no tiene la tabla Strain; vantrel --create-team-database con su URI la crea.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>may only be read by you: your login may not add or change analyses there, so it was opened for reading only.</source>
        <translation>solo la puede leer usted: su usuario no puede añadir ni cambiar análisis en ella, así que se abrió solo para lectura.</translation>
    </message>
    <message>
        <location filename="../src/data/postgres/PostgresStore.cpp" line="+102"/>
        <source>is not a Vantrel database: uniqueid of table Strain is not an integer that the server gives (an identity column).</source>
        <translation>no es una base de datos de Vantrel: el uniqueid de la tabla Strain no es un entero que asigne el servidor (una columna de identidad).</translation>
    </message>
    <message>
        <location line="+370"/>
        <source>cannot keep the uniqueid of copied analyses: the default of its uniqueid draws from no sequence, so the server&apos;s next new key could be one of theirs. Make uniqueid an identity column, or copy into the table once it holds an analysis (the copies then get new keys).</source>
        <translation>no puede conservar el uniqueid de los análisis copiados: el valor predeterminado de su uniqueid no sale de ninguna secuencia, así que la siguiente clave nueva del servidor podría ser una de las suyas. Haga de uniqueid una columna de identidad, o copie en la tabla cuando ya contenga un análisis (las copias reciben entonces claves nuevas).</translation>
    </message>
    <message>
        <location filename="../src/data/postgres/ServerAddress.h" line="+30"/>
        <source>The address of a team database must not hold a password: every user of this computer can read a program&apos;s command line and settings while it runs. Take the password out of the address and keep it in %APPDATA%\postgresql\pgpass.conf or in the service file (%APPDATA%\postgresql\.pg_service.conf), or leave it out and type it in the password dialog when Vantrel asks for it.</source>
        <translation>La dirección de una base de datos del equipo no debe contener una contraseña: cualquier usuario de este equipo puede leer la línea de órdenes y la configuración de un programa mientras se ejecuta. Quite la contraseña de la dirección y guárdela en %APPDATA%\postgresql\pgpass.conf o en el archivo de servicios (%APPDATA%\postgresql\.pg_service.conf), o déjela fuera y escríbala en el cuadro de contraseña cuando Vantrel la pida.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The address of a team database must not hold a password: every user of this computer can read a program&apos;s command line and settings while it runs. Take the password out of the address and keep it in ~/.pgpass or in the service file (~/.pg_service.conf), or leave it out and type it in the password dialog when Vantrel asks for it.</source>
        <translation>La dirección de una base de datos del equipo no debe contener una contraseña: cualquier usuario de este equipo puede leer la línea de órdenes y la configuración de un programa mientras se ejecuta. Quite la contraseña de la dirección y guárdela en ~/.pgpass o en el archivo de servicios (~/.pg_service.conf), o déjela fuera y escríbala en el cuadro de contraseña cuando Vantrel la pida.</translation>
    </message>
    <message>
        <location filename="../src/data/sqlite/Connection.cpp" line="-216"/>
        <source>could not be opened safely: this SQLite library cannot keep the file&apos;s own triggers and views from running.</source>
        <translation>no se pudo abrir de forma segura: esta biblioteca SQLite no puede impedir que se ejecuten los disparadores y las vistas propios del archivo.</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>The database file &quot;%1&quot; %2</source>
        <translation>El archivo de base de datos &quot;%1&quot; %2</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Not enough memory to open a database.</source>
        <translation>No hay memoria suficiente para abrir una base de datos.</translation>
    </message>
    <message>
        <location line="+4"/>
        <location filename="../src/data/sqlite/SqliteStore.cpp" line="+71"/>
        <source>could not be opened; you may not have permission to read it.</source>
        <translation>no se pudo abrir; puede que usted no tenga permiso para leerlo.</translation>
    </message>
    <message>
        <location line="+29"/>
        <location line="+21"/>
        <source>Not enough memory to create a database.</source>
        <translation>No hay memoria suficiente para crear una base de datos.</translation>
    </message>
    <message>
        <location line="-17"/>
        <location line="+21"/>
        <source>could not be created.</source>
        <translation>no se pudo crear.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>is in use by another program and cannot be written now.</source>
        <translation>lo está usando otro programa y no se puede escribir ahora.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>was moved, renamed or deleted after Vantrel opened it, so nothing more can be saved to it under that name.</source>
        <translation>se movió, se renombró o se eliminó después de que Vantrel lo abriera, así que ya no se puede guardar nada más en él con ese nombre.</translation>
    </message>
    <message>
        <location line="+6"/>
        <location filename="../src/data/sqlite/SqliteStore.cpp" line="+77"/>
        <source>is read-only.</source>
        <translation>es de solo lectura.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>cannot be written: its folder is read-only or no longer there.</source>
        <translation>no se puede escribir: su carpeta es de solo lectura o ya no existe.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>may not be written.</source>
        <translation>no se permite escribir en él.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>is not a Vantrel database (it is not a SQLite file).</source>
        <translation>no es una base de datos de Vantrel (no es un archivo SQLite).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>is damaged and cannot be read.</source>
        <translation>está dañado y no se puede leer.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>cannot be written: the disk is full.</source>
        <translation>no se puede escribir: el disco está lleno.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>could not be read or written (a disk error).</source>
        <translation>no se pudo leer ni escribir (un error del disco).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Not enough memory to work with the database.</source>
        <translation>No hay memoria suficiente para trabajar con la base de datos.</translation>
    </message>
    <message>
        <location filename="../src/data/sqlite/Connection.h" line="+71"/>
        <source>is read-only, so it was opened for reading only: nothing can be saved to it or deleted from it.</source>
        <translation>es de solo lectura, así que se abrió solo para lectura: no se puede guardar ni eliminar nada en él.</translation>
    </message>
    <message>
        <location filename="../src/data/sqlite/ExactCopy.cpp" line="+56"/>
        <source>an integer</source>
        <translation>un entero</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a real number</source>
        <translation>un número real</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a text</source>
        <translation>un texto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>bytes (BLOB)</source>
        <translation>bytes (BLOB)</translation>
    </message>
    <message>
        <location line="+71"/>
        <source>would not keep column %1 of the analysis with ID %2 as it is stored: %3 there, %4 here, since its column&apos;s type converts it.</source>
        <translation>no conservaría la columna %1 del análisis con ID %2 tal como está guardada: %3 allí, %4 aquí, porque el tipo de su columna la convierte.</translation>
    </message>
    <message>
        <location filename="../src/data/sqlite/SqliteStore.cpp" line="-97"/>
        <source>was not found.</source>
        <translation>no se encontró.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>is a folder, not a database file.</source>
        <translation>es una carpeta, no un archivo de base de datos.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>is a named pipe (FIFO), not a database file.</source>
        <translation>es una tubería con nombre (FIFO), no un archivo de base de datos.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>is a device, not a database file.</source>
        <translation>es un dispositivo, no un archivo de base de datos.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>is a socket, not a database file.</source>
        <translation>es un socket, no un archivo de base de datos.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>is not a database file.</source>
        <translation>no es un archivo de base de datos.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>is empty; it is not a Vantrel database.</source>
        <translation>está vacío; no es una base de datos de Vantrel.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>is a Microsoft Access database. The Windows version of Vantrel cannot read Access databases: convert it with Vantrel on Linux (which offers to when the file is opened), then open the converted file here.</source>
        <translation>es una base de datos de Microsoft Access. La versión de Vantrel para Windows no puede leer bases de datos de Access: conviértala con Vantrel en Linux (que lo ofrece al abrir el archivo) y abra aquí el archivo convertido.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>is a Microsoft Access database, which this version of Vantrel cannot read; it needs a SQLite database.</source>
        <translation>es una base de datos de Microsoft Access, que esta versión de Vantrel no puede leer; necesita una base de datos SQLite.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>has no table Strain.</source>
        <translation>no tiene la tabla Strain.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>is not a Vantrel database: uniqueid is not the integer key of table Strain.</source>
        <translation>no es una base de datos de Vantrel: uniqueid no es la clave entera de la tabla Strain.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>cannot be used: the database does not number the rows of table Strain itself (its uniqueid is declared as a key that may stay empty, such as INTEGER PRIMARY KEY DESC or a table WITHOUT ROWID), so some analyses could not be shown. uniqueid must be declared INTEGER PRIMARY KEY.</source>
        <translation>no se puede usar: la base de datos no numera por sí misma las filas de la tabla Strain (su uniqueid está declarado como una clave que puede quedar vacía, como INTEGER PRIMARY KEY DESC o una tabla WITHOUT ROWID), así que algunos análisis no se podrían mostrar. uniqueid debe declararse INTEGER PRIMARY KEY.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>cannot be written: its folder is read-only.</source>
        <translation>no se puede escribir: su carpeta es de solo lectura.</translation>
    </message>
    <message>
        <location filename="../src/data/timing/PostgresTimingBackend.cpp" line="+110"/>
        <location filename="../src/data/timing/SqliteTimingBackend.cpp" line="+89"/>
        <source>holds a timing study or still that cannot be read.</source>
        <translation>contiene un estudio de tiempos o una imagen fija que no se puede leer.</translation>
    </message>
    <message>
        <location line="+112"/>
        <source>has no tables for timing studies yet, and your login may not make them: vantrel --create-team-database with its URI makes them. Nothing was saved.</source>
        <translation>aún no tiene tablas de estudios de tiempos, y su usuario no puede crearlas: vantrel --create-team-database con su URI las crea. No se guardó nada.</translation>
    </message>
    <message>
        <location filename="../src/data/timing/TimingStore.cpp" line="+25"/>
        <source>A timing study is kept beside one analysis or one sub-task, not beside both or neither. Nothing was saved.</source>
        <translation>Un estudio de tiempos se guarda junto a un análisis o a una subtarea, no junto a ambos ni a ninguno. No se guardó nada.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>A still is kept beside one analysis or one sub-task, not beside both or neither. Nothing was saved.</source>
        <translation>Una imagen fija se guarda junto a un análisis o a una subtarea, no junto a ambos ni a ninguno. No se guardó nada.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>An exertion of the study ends before it starts. Nothing was saved.</source>
        <translation>Un esfuerzo del estudio termina antes de empezar. No se guardó nada.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The observed period of the study ends before it starts. Nothing was saved.</source>
        <translation>El periodo observado del estudio termina antes de empezar. No se guardó nada.</translation>
    </message>
    <message>
        <location line="+182"/>
        <source>The picture is empty or larger than a still may be. Nothing was saved.</source>
        <translation>La imagen está vacía o es mayor de lo que puede ser una imagen fija. No se guardó nada.</translation>
    </message>
    <message>
        <location filename="../src/forms/main/ReportCommand.cpp" line="+49"/>
        <source>No database is open.</source>
        <translation>No hay ninguna base de datos abierta.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::AccessConversion</name>
    <message>
        <location filename="../src/forms/main/AccessConversion.cpp" line="+18"/>
        <source>&quot;%1&quot; is a Microsoft Access database, kept by an earlier version of the program.

Vantrel can convert it: every analysis is copied into a new Vantrel database of the same name, and the Access file is kept unchanged beside it as &quot;%2&quot;. Nothing else is changed.

Convert it now?</source>
        <translation>&quot;%1&quot; es una base de datos de Microsoft Access, guardada por una versión anterior del programa.

Vantrel puede convertirla: cada análisis se copia en una nueva base de datos de Vantrel con el mismo nombre, y el archivo de Access se conserva sin cambios a su lado como &quot;%2&quot;. No se cambia nada más.

¿Convertirla ahora?</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 analyses were brought over from the Access database.

The Access file is kept unchanged as &quot;%2&quot;.</source>
        <translation>Se trajeron %1 análisis de la base de datos de Access.

El archivo de Access se conserva sin cambios como &quot;%2&quot;.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>1 analysis was brought over from the Access database.

The Access file is kept unchanged as &quot;%1&quot;.</source>
        <translation>Se trajo 1 análisis de la base de datos de Access.

El archivo de Access se conserva sin cambios como &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The Access database could not be converted; nothing was written.

%1</source>
        <translation>No se pudo convertir la base de datos de Access; no se escribió nada.

%1</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::AccessibleNames</name>
    <message>
        <location filename="../src/forms/main/AccessibleNames.cpp" line="+48"/>
        <source>red, 7 or more</source>
        <translation>rojo, 7 o más</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>green, 3 or less</source>
        <translation>verde, 3 o menos</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>yellow, between 3 and 7</source>
        <translation>amarillo, entre 3 y 7</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Nothing calculated yet.</source>
        <translation>Todavía no se ha calculado nada.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Results: %1.</source>
        <translation>Resultados: %1.</translation>
    </message>
    <message>
        <location line="+54"/>
        <source>%1 shows the selection criteria.</source>
        <translation>%1 muestra los criterios de selección.</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>First record</source>
        <translation>Primer registro</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Previous record</source>
        <translation>Registro anterior</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Next record</source>
        <translation>Registro siguiente</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Last record</source>
        <translation>Último registro</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::BrowserColumns</name>
    <message>
        <location filename="../src/forms/browser/BrowserColumns.h" line="+21"/>
        <source>Department</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job</source>
        <translation>Puesto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Task</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Strain Index</source>
        <translation>Índice de Esfuerzo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Efforts/Min</source>
        <translation>Esfuerzos/min</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Percent Duration</source>
        <translation>% de duración</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Intensity</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Posture</source>
        <translation>Postura</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speed</source>
        <translation>Velocidad</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::CommandPrompts</name>
    <message>
        <location filename="../src/forms/main/CommandPrompts.cpp" line="+109"/>
        <source>Record: %1 of %2</source>
        <translation>Registro: %1 de %2</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>ID %1</source>
        <translation>ID %1</translation>
    </message>
    <message>
        <location line="+103"/>
        <source>%1

What is on the screen stays there. To store analyses, ask the team database&apos;s administrator for the right to change them.</source>
        <translation>%1

Lo que hay en la pantalla se queda ahí. Para guardar análisis, pida al administrador de la base de datos del equipo el permiso para modificarlos.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Vantrel could not open &quot;%1&quot;; the database that was open stays open.</source>
        <translation>Vantrel no pudo abrir &quot;%1&quot;; la base de datos que estaba abierta sigue abierta.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Vantrel could not open &quot;%1&quot;.</source>
        <translation>Vantrel no pudo abrir &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+76"/>
        <source>A new analysis</source>
        <translation>Un análisis nuevo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>It was not part of any stored analysis.</source>
        <translation>No formaba parte de ningún análisis guardado.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>a symbolic link, which is not followed</source>
        <translation>un enlace simbólico, que no se sigue</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>owned by another user</source>
        <translation>pertenece a otro usuario</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>larger than %1 MB</source>
        <translation>mayor de %1 MB</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>not a form or job kept by Vantrel</source>
        <translation>no es un formulario ni un puesto conservado por Vantrel</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>not a folder</source>
        <translation>no es una carpeta</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>cannot be opened (%1)</source>
        <translation>no se puede abrir (%1)</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>The search could not be made.

%1</source>
        <translation>No se pudo realizar la búsqueda.

%1</translation>
    </message>
    <message>
        <location filename="../src/forms/main/CommandPrompts.h" line="+21"/>
        <source>Beginning of file, no current record</source>
        <translation>Principio del archivo, no hay registro actual</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>End of file, no current record</source>
        <translation>Final del archivo, no hay registro actual</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Already at end of file.</source>
        <translation>Ya está al final del archivo.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Already at beginning of file.</source>
        <translation>Ya está al principio del archivo.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete current record?</source>
        <translation>¿Eliminar el registro actual?</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Delete</source>
        <translation>Eliminar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is no current record to delete.</source>
        <translation>No hay ningún registro actual que eliminar.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The new analysis could not be saved.

%1

What you typed is kept on the screen; Save Task stores it when the problem is solved.</source>
        <translation>No se pudo guardar el análisis nuevo.

%1

Lo que escribió se conserva en la pantalla; Guardar tarea lo guarda cuando el problema esté resuelto.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Whether the new analysis was saved is not known yet.

%1

What you typed is kept on the screen; Save Task again when the server is back.</source>
        <translation>Todavía no se sabe si el análisis nuevo se guardó.

%1

Lo que escribió se conserva en la pantalla; pulse Guardar tarea de nuevo cuando el servidor vuelva a responder.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The changes to this analysis could not be saved.

%1

Exit anyway and lose them?</source>
        <translation>No se pudieron guardar los cambios de este análisis.

%1

¿Salir de todos modos y perderlos?</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>What you entered here is not part of any stored analysis.

Save it as a new analysis?</source>
        <translation>Lo que introdujo aquí no forma parte de ningún análisis guardado.

¿Guardarlo como un análisis nuevo?</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Another user or program deleted the analysis %1 while you were changing it, so your changes cannot be saved into it.

Save the whole form, every field as it is on the screen, as a new analysis with a new ID?

No discards your changes.</source>
        <translation>Otro usuario u otro programa eliminó el análisis %1 mientras usted lo modificaba, así que sus cambios no se pueden guardar en él.

¿Guardar todo el formulario, cada campo tal como está en la pantalla, como un análisis nuevo con un ID nuevo?

No descarta sus cambios.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Another user or program changed the analysis %1 after it was shown here, in fields that you changed too:

%2

Keep your text in these fields? Yes saves yours in place of the stored text; No puts the stored text into the form instead. Your other changes are saved either way. Cancel saves nothing and stays here, with your text in the form.</source>
        <translation>Otro usuario u otro programa modificó el análisis %1 después de mostrarse aquí, en campos que usted también modificó:

%2

¿Conservar su texto en estos campos? Sí guarda el suyo en lugar del texto guardado; No pone en el formulario el texto guardado. Sus demás cambios se guardan en ambos casos. Cancelar no guarda nada y se queda aquí, con su texto en el formulario.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1: yours &quot;%2&quot;, stored &quot;%3&quot;</source>
        <translation>%1: el suyo &quot;%2&quot;, el guardado &quot;%3&quot;</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>What is stored as the analysis %1 is no longer what was shown here: another user or program changed it, or deleted it and stored another analysis under the same ID. These fields, which you did not change, differ now:

%2

Save your changes into the analysis stored now? Yes saves them into it; No saves the whole form, every field as it is on the screen, as a new analysis with a new ID and leaves the stored one as it is. Cancel saves nothing and stays here, with your text in the form.</source>
        <translation>Lo que está guardado como el análisis %1 ya no es lo que se mostró aquí: otro usuario u otro programa lo modificó, o lo eliminó y guardó otro análisis con el mismo ID. Estos campos, que usted no modificó, ahora son distintos:

%2

¿Guardar sus cambios en el análisis guardado ahora? Sí los guarda en él; No guarda todo el formulario, cada campo tal como está en la pantalla, como un análisis nuevo con un ID nuevo y deja el guardado como está. Cancelar no guarda nada y se queda aquí, con su texto en el formulario.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1: shown &quot;%2&quot;, stored now &quot;%3&quot;</source>
        <translation>%1: mostrado &quot;%2&quot;, guardado ahora &quot;%3&quot;</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Another user or program changed the analysis %1 after it was shown here:

%2

Delete it anyway, as it is stored now?</source>
        <translation>Otro usuario u otro programa modificó el análisis %1 después de mostrarse aquí:

%2

¿Eliminarlo de todos modos, tal como está guardado ahora?</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1

Yours:
%2

Stored:
%3</source>
        <translation>%1

El suyo:
%2

El guardado:
%3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1

Shown:
%2

Stored now:
%3</source>
        <translation>%1

Mostrado:
%2

Guardado ahora:
%3</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1

The form stays as it is. Save this analysis into a database file of your choice? Yes lets you choose the file (a new one, or another Vantrel database); No discards your changes and goes on; Cancel keeps them on the screen.</source>
        <translation>%1

El formulario queda como está. ¿Guardar este análisis en un archivo de base de datos que usted elija? Sí le permite elegir el archivo (uno nuevo u otra base de datos de Vantrel); No descarta sus cambios y continúa; Cancelar los conserva en la pantalla.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The analysis on the screen is not stored: the database cannot be opened.

%1

Save it into a database file of your choice before exiting? Yes lets you choose the file; No exits without it; Cancel stays here.</source>
        <translation>El análisis de la pantalla no está guardado: no se puede abrir la base de datos.

%1

¿Guardarlo en un archivo de base de datos que usted elija antes de salir? Sí le permite elegir el archivo; No sale sin guardarlo; Cancelar se queda aquí.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Save Analysis In</source>
        <translation>Guardar el análisis en</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vantrel databases (*.mdb);;All files (*)</source>
        <translation>Bases de datos de Vantrel (*.mdb);;Todos los archivos (*)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The analysis was saved in &quot;%1&quot; with the ID %2.</source>
        <translation>El análisis se guardó en &quot;%1&quot; con el ID %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The analysis could not be saved in &quot;%1&quot;.

%2</source>
        <translation>No se pudo guardar el análisis en &quot;%1&quot;.

%2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&quot;%1&quot; is the database that cannot be written; choose another file.</source>
        <translation>&quot;%1&quot; es la base de datos en la que no se puede escribir; elija otro archivo.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The database %1 can be opened now. What you entered is not part of any stored analysis.

Save it as a new analysis? No discards it.</source>
        <translation>Ya se puede abrir la base de datos %1. Lo que introdujo no forma parte de ningún análisis guardado.

¿Guardarlo como un análisis nuevo? No lo descarta.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>When Vantrel was last ended by the system (a logout or a stop), an analysis on the screen could not be stored without asking you, so its form was kept:

%1

%2

Put it on the screen now as a new analysis, to check and store with Save Task? No deletes the kept form.</source>
        <translation>La última vez que el sistema cerró Vantrel (al cerrar la sesión o al detenerlo), un análisis de la pantalla no se pudo guardar sin preguntarle, así que se conservó su formulario:

%1

%2

¿Ponerlo ahora en la pantalla como un análisis nuevo, para revisarlo y guardarlo con Guardar tarea? No elimina el formulario conservado.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>When Vantrel was last ended by the system (a logout or a stop), the job %1 in the Revised Strain Index window had changes that were not saved, so the job was kept as it was on the screen.

Put it in the Revised Strain Index window now, to check and store with Save Job? No deletes the kept job.</source>
        <translation>La última vez que el sistema cerró Vantrel (al cerrar la sesión o al detenerlo), el puesto %1 de la ventana del Índice de Esfuerzo Revisado tenía cambios sin guardar, así que se conservó tal como estaba en la pantalla.

¿Ponerlo ahora en la ventana del Índice de Esfuerzo Revisado, para revisarlo y guardarlo con Guardar puesto? No elimina el puesto conservado.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Among the forms kept when Vantrel was ended by the system, these cannot be read safely, so they are left as they are:

%1

Vantrel reads only regular files of your own of at most %2 MB, never through a symbolic link.</source>
        <translation>Entre los formularios conservados cuando el sistema cerró Vantrel, estos no se pueden leer con seguridad, así que se dejan como están:

%1

Vantrel solo lee archivos normales que sean suyos, de %2 MB como máximo, y nunca a través de un enlace simbólico.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1

You can still calculate, but analyses cannot be moved through, added, saved or deleted until the database can be opened.</source>
        <translation>%1

Puede seguir calculando, pero no se pueden recorrer, añadir, guardar ni eliminar análisis hasta que se pueda abrir la base de datos.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The changes to this analysis could not be saved.

%1

They are still on the screen. Discard them and go on? No keeps them, so that you can try again when the problem is solved.</source>
        <translation>No se pudieron guardar los cambios de este análisis.

%1

Siguen en la pantalla. ¿Descartarlos y continuar? No los conserva, para que pueda intentarlo de nuevo cuando el problema esté resuelto.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1

What is on the screen stays there. To store analyses, copy the file to a folder you can write and open the copy.</source>
        <translation>%1

Lo que hay en la pantalla se queda ahí. Para guardar análisis, copie el archivo a una carpeta en la que pueda escribir y abra la copia.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Vantrel could not move to that analysis.

%1</source>
        <translation>Vantrel no pudo ir a ese análisis.

%1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>No Record Found.</source>
        <translation>No se encontró ningún registro.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Not Found</source>
        <translation>No encontrado</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>There are no records to search.</source>
        <translation>No hay registros en los que buscar.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::DataControl</name>
    <message>
        <location filename="../src/forms/main/DataControl.h" line="+16"/>
        <source>Click on arrows to move through database</source>
        <translation>Pulse las flechas para recorrer la base de datos</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Move up or down through database</source>
        <translation>Avanzar o retroceder por la base de datos</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::DatabaseCommands</name>
    <message>
        <location filename="../src/forms/main/DatabaseCommands.cpp" line="+109"/>
        <source>Open Database</source>
        <translation>Abrir base de datos</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>New Database</source>
        <translation>Nueva base de datos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>New database.mdb</source>
        <translation>Nueva base de datos.mdb</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&quot;%1&quot; already exists. New Database makes a new file and never writes over one: choose another name, or open that file with File &gt; Open Database.</source>
        <translation>&quot;%1&quot; ya existe. Nueva base de datos crea un archivo nuevo y nunca escribe sobre otro: elija otro nombre, o abra ese archivo con Archivo &gt; Abrir base de datos.</translation>
    </message>
    <message>
        <location line="-54"/>
        <location line="+68"/>
        <source>The new database &quot;%1&quot; could not be made.

%2</source>
        <translation>No se pudo crear la base de datos nueva &quot;%1&quot;.

%2</translation>
    </message>
    <message>
        <location line="-79"/>
        <source>The database file &quot;%1&quot; does not exist.

Create it now as a new, empty database?</source>
        <translation>El archivo de base de datos &quot;%1&quot; no existe.

¿Crearlo ahora como una base de datos nueva y vacía?</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>&quot;%1&quot; is not there any more: it was moved, renamed or deleted, or its drive is not connected.</source>
        <translation>&quot;%1&quot; ya no está: se movió, se cambió de nombre o se eliminó, o su unidad no está conectada.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::ExportCommand</name>
    <message>
        <location filename="../src/forms/main/ExportCommand.cpp" line="+28"/>
        <source>Export Analyses</source>
        <translation>Exportar análisis</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>CSV files (*.csv)</source>
        <translation>Archivos CSV (*.csv)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Strain analyses.csv</source>
        <translation>Análisis de esfuerzo.csv</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Exporting the analyses to &quot;%1&quot;...</source>
        <translation>Exportando los análisis a &quot;%1&quot;...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 analyses were exported to &quot;%2&quot;.</source>
        <translation>Se exportaron %1 análisis a &quot;%2&quot;.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1 analysis was exported to &quot;%1&quot;.</source>
        <translation>Se exportó 1 análisis a &quot;%1&quot;.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The analyses could not be exported; no file was written.

%1</source>
        <translation>No se pudieron exportar los análisis; no se escribió ningún archivo.

%1</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>The analyses were not exported: %1

Choose another name for the CSV file.</source>
        <translation>No se exportaron los análisis: %1

Elija otro nombre para el archivo CSV.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::FrmAbout</name>
    <message>
        <location filename="../src/forms/about/FrmAbout.cpp" line="+92"/>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;System Info...</source>
        <translation>Info. &amp;sistema...</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>A progam for the calculation of job risk for upper extremity work related musculoskeletal disorders, based on the Strain Index equation. (Moore JS, Garg A. Am Ind Hyg Assoc J, May 1995)</source>
        <translation>Un programa para calcular el riesgo de trastornos musculoesqueléticos de la extremidad superior relacionados con el trabajo, basado en la ecuación del Índice de Esfuerzo (Strain Index). (Moore JS, Garg A. Am Ind Hyg Assoc J, mayo de 1995)</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>About %1</source>
        <translation>Acerca de %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Copyright: %1</source>
        <translation>Copyright: %1</translation>
    </message>
    <message>
        <location filename="../src/forms/about/FrmAbout.h" line="+24"/>
        <source>System Information Is Unavailable At This Time</source>
        <translation>La información del sistema no está disponible en este momento</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::FrmFind</name>
    <message>
        <location filename="../src/forms/find/FrmFind.cpp" line="+47"/>
        <source>Text to find</source>
        <translation>Texto que buscar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Finds the next analysis whose department, job title or job task contains it.</source>
        <translation>Busca el siguiente análisis cuyo departamento, puesto o tarea lo contenga.</translation>
    </message>
    <message>
        <location line="-16"/>
        <source>&amp;Find</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Find</source>
        <translation>Buscar</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::FrmSplash</name>
    <message>
        <location filename="../src/forms/splash/FrmSplash.h" line="+31"/>
        <source>Platform</source>
        <translation>Plataforma</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> Warning: Do not duplicate</source>
        <translation> Advertencia: no duplicar</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::FrmStrain</name>
    <message>
        <location filename="../src/forms/main/FrmStrain.cpp" line="+64"/>
        <source>An error has been detected. Please check entries.</source>
        <translation>Se ha detectado un error. Revise los datos introducidos.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The jobs window is closed: open it to keep studies of its sub-tasks.</source>
        <translation>La ventana de trabajos está cerrada: ábrala para guardar estudios de sus subtareas.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Timing studies cannot be kept in this database.</source>
        <translation>En esta base de datos no se pueden guardar estudios de tiempos.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose a sub-task that is saved: a new sub-task holds no timing study until its job is saved.</source>
        <translation>Elija una subtarea guardada: una subtarea nueva no puede tener un estudio de tiempos hasta que se guarde su trabajo.</translation>
    </message>
    <message>
        <location filename="../src/forms/main/FrmStrain.h" line="+51"/>
        <source>%1 (read-only)</source>
        <translation>%1 (solo lectura)</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::FrmStrainData</name>
    <message>
        <location filename="../src/forms/browser/FrmStrainData.cpp" line="+46"/>
        <source>Vantrel Data</source>
        <translation>Datos de Vantrel</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Return to main screen</source>
        <translation>Volver a la pantalla principal</translation>
    </message>
    <message>
        <location line="-17"/>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <location filename="../src/forms/browser/FrmStrainData.h" line="+40"/>
        <source>Vantrel Job Database</source>
        <translation>Base de datos de puestos de Vantrel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1

The job database window shows no analyses until the database can be opened.</source>
        <translation>%1

La ventana de la base de datos de puestos no muestra análisis hasta que se pueda abrir la base de datos.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::MyModule</name>
    <message>
        <location filename="../src/forms/main/MyModule.h" line="+18"/>
        <source>Do you want to exit?</source>
        <translation>¿Desea salir?</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The job %1 in the Revised Strain Index window has changes that are not saved.

Save them before exiting? Yes saves the job and exits; No exits without them; Cancel stays here.</source>
        <translation>El puesto %1 de la ventana del Índice de Esfuerzo Revisado tiene cambios sin guardar.

¿Guardarlos antes de salir? Sí guarda el puesto y sale; No sale sin ellos; Cancelar se queda aquí.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::PickerLayout</name>
    <message>
        <location filename="../src/forms/pickers/PickerLayout.cpp" line="+11"/>
        <source>Vantrel: Intensity of Effort</source>
        <translation>Vantrel: Intensidad del esfuerzo</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Vantrel: Hand/Wrist Postures</source>
        <translation>Vantrel: Posturas de mano/muñeca</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Vantrel: Speed of Work</source>
        <translation>Vantrel: Velocidad de trabajo</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::ProcessSuggestionRunner</name>
    <message>
        <location filename="../src/forms/timing/ProcessSuggestionRunner.cpp" line="+51"/>
        <source>The video decoder stopped responding on %1.</source>
        <translation>El decodificador de vídeo dejó de responder con %1.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>No temporary folder could be made: %1</source>
        <translation>No se pudo crear una carpeta temporal: %1</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>The suggestion could not be started: %1</source>
        <translation>No se pudo iniciar la propuesta: %1</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>The video decoder stopped unexpectedly on %1: the file may be damaged.</source>
        <translation>El decodificador de vídeo se detuvo de forma inesperada con %1: puede que el archivo esté dañado.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The suggestion failed on %1.</source>
        <translation>La propuesta falló con %1.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The suggestion on %1 ended without its results.</source>
        <translation>La propuesta con %1 terminó sin sus resultados.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::RatingPicker</name>
    <message>
        <location filename="../src/forms/pickers/RatingPicker.cpp" line="+32"/>
        <source>Barely noticeable or relaxed effort</source>
        <translation>Esfuerzo apenas perceptible o relajado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Noticeable or definite effort</source>
        <translation>Esfuerzo perceptible o definido</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Obvious effort; unchanged facial expression</source>
        <translation>Esfuerzo evidente; sin cambio en la expresión facial</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Substantial effort; changes facial expression</source>
        <translation>Esfuerzo considerable; cambia la expresión facial</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Uses shoulder or trunk to generate force</source>
        <translation>Usa el hombro o el tronco para generar fuerza</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Perfectly neutral. Wrist extension 0-10 degrees, wrist flexion 0-5 degrees, ulnar deviation 0-10 degrees.</source>
        <translation>Perfectamente neutra. Extensión de muñeca 0-10 grados, flexión de muñeca 0-5 grados, desviación cubital 0-10 grados.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Near neutral. Wrist extension 11-25 degrees, wrist flexion 6-15 degrees, ulnar deviation 11-15 degrees.</source>
        <translation>Casi neutra. Extensión de muñeca 11-25 grados, flexión de muñeca 6-15 grados, desviación cubital 11-15 grados.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Nonneutral. Wrist extension 26-40 degrees, wrist flexion 16-30 degrees, ulnar deviation 16-20 degrees.</source>
        <translation>No neutra. Extensión de muñeca 26-40 grados, flexión de muñeca 16-30 grados, desviación cubital 16-20 grados.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Marked deviation. Wrist extension 41-55 degrees, wrist flexion 31-50 degrees, ulnar deviation 21-25 degrees.</source>
        <translation>Desviación marcada. Extensión de muñeca 41-55 grados, flexión de muñeca 31-50 grados, desviación cubital 21-25 grados.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Near extreme. Wrist extension &gt; 60 degrees, wrist flexion &gt;50 degrees, ulnar deviation &gt; 25 degrees.</source>
        <translation>Casi extrema. Extensión de muñeca &gt; 60 grados, flexión de muñeca &gt;50 grados, desviación cubital &gt; 25 grados.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Extremely relaxed pace</source>
        <translation>Ritmo extremadamente relajado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Taking one&apos;s own time</source>
        <translation>Sin prisa, a su propio ritmo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Normal speed of motion</source>
        <translation>Velocidad de movimiento normal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rushed, but able to keep up</source>
        <translation>Apresurado, pero puede mantener el ritmo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rushed and barely able or unable to keep up</source>
        <translation>Apresurado y apenas puede o no puede mantener el ritmo</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::ReportCommand</name>
    <message>
        <location filename="../src/forms/main/ReportCommand.cpp" line="+26"/>
        <source>Save Report as PDF</source>
        <translation>Guardar el informe como PDF</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PDF files (*.pdf)</source>
        <translation>Archivos PDF (*.pdf)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>There is no analysis to save: move to an analysis first.</source>
        <translation>No hay ningún análisis que guardar: vaya primero a un análisis.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The report could not be saved as PDF.

%1</source>
        <translation>No se pudo guardar el informe como PDF.

%1</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>The report was not saved: %1

Choose another name for the PDF file.</source>
        <translation>No se guardó el informe: %1

Elija otro nombre para el archivo PDF.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::ReportFileName</name>
    <message>
        <location filename="../src/forms/shared/ReportFileName.cpp" line="+65"/>
        <source> analysis</source>
        <translation> análisis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Strain Index analysis</source>
        <translation>Análisis del Índice de Esfuerzo</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::StrainControls</name>
    <message>
        <location filename="../src/forms/main/StrainControls.cpp" line="+73"/>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <location line="+84"/>
        <source>Using the Strain Index Equation</source>
        <translation>Ecuación del Índice de Esfuerzo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Department:</source>
        <translation>Departamento:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job Title:</source>
        <translation>Puesto:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job Task:</source>
        <translation>Tarea:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Date:</source>
        <translation>Fecha:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Analyst:</source>
        <translation>Analista:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Enter minutes here</source>
        <translation>Introduzca aquí los minutos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter seconds here</source>
        <translation>Introduzca aquí los segundos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Enter task data:</source>
        <translation>Datos de la tarea:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Total Observation Time:</source>
        <translation>Tiempo de observación:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sec</source>
        <translation>Seg</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Total Effort Time:</source>
        <translation>Tiempo de esfuerzo:</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Efforts Observed:</source>
        <translation>N.º de esfuerzos:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Number of efforts observed</source>
        <translation>Número de esfuerzos observados</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hours per Day:</source>
        <translation>Horas por día:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hours per day at this task</source>
        <translation>Horas por día en esta tarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Intensity of Effort:</source>
        <translation>Intensidad:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Selection criteria for intensity</source>
        <translation>Criterios de selección de la intensidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Postures:</source>
        <translation>Posturas:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Selection criteria for postures</source>
        <translation>Criterios de selección de las posturas</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speed:</source>
        <translation>Velocidad:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Selection criteria for speed</source>
        <translation>Criterios de selección de la velocidad</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Program will calculate:</source>
        <translation>El programa calculará:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Efforts Per Minute:</source>
        <translation>Esfuerzos/min:</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+4"/>
        <source>Multiplier:</source>
        <translation>Factor:</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>%Duration of Effort:</source>
        <translation>% Duración:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Intensity of Effort Multiplier:</source>
        <translation>Factor de intensidad:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Posture Multiplier:</source>
        <translation>Factor de postura:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speed Multiplier:</source>
        <translation>Factor de velocidad:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hours per Day Multiplier:</source>
        <translation>Factor de horas por día:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>STRAIN INDEX</source>
        <translation>ÍNDICE DE ESFUERZO</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>&amp;Calculate</source>
        <translation>&amp;Calcular</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Calculates multipliers and strain index</source>
        <translation>Calcula los factores y el Índice de Esfuerzo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;New Task</source>
        <translation>&amp;Nueva tarea</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Prepare program to accept new entry</source>
        <translation>Prepara el programa para un análisis nuevo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Save Task</source>
        <translation>&amp;Guardar tarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Browse Database</source>
        <translation>Ver &amp;base de datos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Go to the database</source>
        <translation>Ir a la base de datos</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::StrainFields</name>
    <message>
        <location filename="../src/forms/main/StrainFields.cpp" line="+285"/>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Department</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job Title</source>
        <translation>Puesto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job Task</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Analyst</source>
        <translation>Analista</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Total Observation Time (Min)</source>
        <translation>Tiempo de observación (min)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Total Observation Time (Sec)</source>
        <translation>Tiempo de observación (seg)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Total Effort Time (Min)</source>
        <translation>Tiempo de esfuerzo (min)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Total Effort Time (Sec)</source>
        <translation>Tiempo de esfuerzo (seg)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Efforts Observed</source>
        <translation>Esfuerzos observados</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hours per Day</source>
        <translation>Horas por día</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Intensity of Effort</source>
        <translation>Intensidad del esfuerzo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Postures</source>
        <translation>Posturas</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speed</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Efforts Per Minute</source>
        <translation>Esfuerzos por minuto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Efforts Per Minute Multiplier</source>
        <translation>Factor de esfuerzos por minuto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%Duration of Effort</source>
        <translation>% Duración del esfuerzo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Duration Multiplier</source>
        <translation>Factor de duración</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Intensity of Effort Multiplier</source>
        <translation>Factor de intensidad del esfuerzo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Posture Multiplier</source>
        <translation>Factor de postura</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Speed Multiplier</source>
        <translation>Factor de velocidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hours per Day Multiplier</source>
        <translation>Factor de horas por día</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Strain Index</source>
        <translation>Índice de Esfuerzo</translation>
    </message>
    <message>
        <location line="-117"/>
        <source>read as 0: the text does not start with a number</source>
        <translation>leído como 0: el texto no empieza por un número</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>read as %1: the text is not written as a plain number</source>
        <translation>leído como %1: el texto no está escrito como un número simple</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>read as %1: the text after &quot;%2&quot; was ignored; use &quot;.&quot; for decimals</source>
        <translation>leído como %1: se ha ignorado el texto que sigue a &quot;%2&quot;; use &quot;.&quot; para los decimales</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>read as %1: the text after &quot;%2&quot; was ignored</source>
        <translation>leído como %1: se ha ignorado el texto que sigue a &quot;%2&quot;</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Not recalculated: an input changed. Calculate updates it.</source>
        <translation>Sin recalcular: ha cambiado un dato. Calcular lo actualiza.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::StrainMenus</name>
    <message>
        <location filename="../src/forms/main/StrainMenus.cpp" line="+45"/>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fi&amp;nd</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Delete</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Sa&amp;ve Report as PDF...</source>
        <translation>&amp;Guardar informe como PDF...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Export Analyses...</source>
        <translation>E&amp;xportar análisis...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Open Database...</source>
        <translation>&amp;Abrir base de datos...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Ne&amp;w Database...</source>
        <translation>&amp;Nueva base de datos...</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Edit</source>
        <translation>&amp;Edición</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cu&amp;t</source>
        <translation>Cor&amp;tar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Paste</source>
        <translation>&amp;Pegar</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Jobs</source>
        <translation>&amp;Puestos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ne&amp;xt</source>
        <translation>&amp;Siguiente</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Previous</source>
        <translation>&amp;Anterior</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Revised Strain &amp;Index...</source>
        <translation>Índice de Esfuerzo &amp;Revisado...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Rate with the Revised Index...</source>
        <translation>&amp;Valorar con el índice revisado...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Time from &amp;Video...</source>
        <translation>&amp;Cronometrar en vídeo...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Contents</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::TeamPassword</name>
    <message>
        <location filename="../src/forms/shared/TeamPassword.cpp" line="+84"/>
        <source>Connecting to the team database &quot;%1&quot;…</source>
        <translation>Conectando con la base de datos del equipo &quot;%1&quot;…</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Waiting for the team database &quot;%1&quot; to answer…</source>
        <translation>Esperando a que responda la base de datos del equipo &quot;%1&quot;…</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Waiting: another program is changing this analysis…</source>
        <translation>Esperando: otro programa está modificando este análisis…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Waiting: another program is changing the analyses of the team database &quot;%1&quot;…</source>
        <translation>Esperando: otro programa está modificando los análisis de la base de datos del equipo &quot;%1&quot;…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Waiting for the team database &quot;%1&quot; to confirm the save…</source>
        <translation>Esperando a que la base de datos del equipo &quot;%1&quot; confirme el guardado…</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The connection was lost while saving. Asking the team database &quot;%1&quot; whether the save was stored…</source>
        <translation>Se perdió la conexión durante el guardado. Preguntando a la base de datos del equipo &quot;%1&quot; si se guardó…</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::TimeFromVideo</name>
    <message>
        <location filename="../src/forms/main/TimeFromVideo.cpp" line="+165"/>
        <source>There are no exertions to use yet.</source>
        <translation>Todavía no hay esfuerzos que usar.</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>There is no observed time to use yet.</source>
        <translation>Todavía no hay tiempo observado que usar.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The analysis cannot be changed here.</source>
        <translation>El análisis no se puede cambiar aquí.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The analysis already holds an observation time, an effort time or a number of efforts. Replace them with these figures?</source>
        <translation>El análisis ya tiene un tiempo de observación, un tiempo de esfuerzo o un número de esfuerzos. ¿Sustituirlos por estas cifras?</translation>
    </message>
    <message>
        <location line="-138"/>
        <source>No database is open: a timing study cannot be kept.</source>
        <translation>No hay ninguna base de datos abierta: no se puede guardar un estudio de tiempos.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Timing studies cannot be kept in this database.</source>
        <translation>En esta base de datos no se pueden guardar estudios de tiempos.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>This analysis is new and not saved yet: save it first (Save in the main window); then its timing study and stills can be kept.</source>
        <translation>Este análisis es nuevo y aún no está guardado: guárdelo primero (Guardar en la ventana principal); después se podrán guardar su estudio de tiempos y sus fotogramas.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>This analysis has no key yet: save it first.</source>
        <translation>Este análisis aún no tiene clave: guárdelo primero.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The jobs window is closed: open it to keep studies of its sub-tasks.</source>
        <translation>La ventana de trabajos está cerrada: ábrala para guardar estudios de sus subtareas.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>timed with the stopwatch</source>
        <translation>cronometradas con el cronómetro</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>of the video %1</source>
        <translation>del vídeo %1</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>When Vantrel was last ended by the system (a logout or a stop), the timing window had marks %1 that were not saved, so they were kept as they were.

Show them in the timing window now, to check and keep with Save Study? No deletes the kept marks.</source>
        <translation>La última vez que el sistema terminó Vantrel (un cierre de sesión o una parada), la ventana de cronometraje tenía marcas %1 sin guardar, así que se conservaron tal como estaban.

¿Mostrarlas ahora en la ventana de cronometraje, para revisarlas y guardarlas con Guardar estudio? No borra las marcas conservadas.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::VersionInfo</name>
    <message>
        <location filename="../src/forms/shared/VersionInfo.h" line="+21"/>
        <source>Version %1.%2.%3</source>
        <translation>Versión %1.%2.%3</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::FrmJobs</name>
    <message>
        <location filename="../src/forms/jobs/FrmJobs.cpp" line="+234"/>
        <source>Revised Strain Index</source>
        <translation>Índice de Esfuerzo Revisado</translation>
    </message>
    <message>
        <location line="+126"/>
        <source>Department</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <location line="-32"/>
        <location line="+33"/>
        <source>Job</source>
        <translation>Puesto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Analyst</source>
        <translation>Analista</translation>
    </message>
    <message>
        <location line="-74"/>
        <source>Filter the stored jobs</source>
        <translation>Filtrar los puestos guardados</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Stored jobs</source>
        <translation>Puestos guardados</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>&amp;New Job</source>
        <translation>&amp;Nuevo puesto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Delete Job</source>
        <translation>&amp;Eliminar puesto</translation>
    </message>
    <message>
        <location line="+68"/>
        <source>De&amp;partment:</source>
        <translation>De&amp;partamento:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Job:</source>
        <translation>Pues&amp;to:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Anal&amp;yst:</source>
        <translation>Anal&amp;ista:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Tasks of the job</source>
        <translation>Tareas del puesto</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Add &amp;Task</source>
        <translation>Aña&amp;dir tarea</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Remove Task</source>
        <translation>&amp;Quitar tarea</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Sub-tasks of the chosen task</source>
        <translation>Subtareas de la tarea elegida</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Add Su&amp;b-task</source>
        <translation>Añadir &amp;subtarea</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remo&amp;ve Sub-task</source>
        <translation>Q&amp;uitar subtarea</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Tas&amp;ks:</source>
        <translation>Ta&amp;reas:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>S&amp;ub-tasks of the chosen task:</source>
        <translation>Su&amp;btareas de la tarea elegida:</translation>
    </message>
    <message>
        <location line="-82"/>
        <source>Field</source>
        <translation>Campo</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Proposal</source>
        <translation>Propuesta</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Change</source>
        <translation>Cambio</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>The job beside its proposal</source>
        <translation>El puesto junto a su propuesta</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>&amp;Save Job</source>
        <translation>&amp;Guardar puesto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Propose a &amp;Change</source>
        <translation>Proponer un ca&amp;mbio</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cl&amp;ose</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <location line="+331"/>
        <source>This job is no longer stored: someone deleted it.</source>
        <translation>Este puesto ya no está guardado: alguien lo eliminó.</translation>
    </message>
    <message>
        <location line="+119"/>
        <source>CUSI %1 (action level %2)</source>
        <translation>CUSI %1 (nivel de acción %2)</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>above the action level</source>
        <translation>por encima del nivel de acción</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>at or below the action level</source>
        <translation>en el nivel de acción o por debajo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>CUSI –</source>
        <translation>CUSI –</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>CUSI not yet scored</source>
        <translation>CUSI aún sin puntuar</translation>
    </message>
    <message>
        <location line="+207"/>
        <location line="+8"/>
        <location line="+21"/>
        <location line="+3"/>
        <source>The job was not saved.

%1</source>
        <translation>No se guardó el puesto.

%1</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The job &quot;%1&quot; was changed by someone else since it was shown: the %2 holds something else now. Nothing was saved.

Show the job as it is stored now? Your changes to it will be lost.</source>
        <translation>Otra persona modificó el puesto &quot;%1&quot; después de mostrarse: el campo &quot;%2&quot; contiene ahora otro valor. No se guardó nada.

¿Mostrar el puesto tal como está guardado ahora? Se perderán sus cambios.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Discard the new job?</source>
        <translation>¿Descartar el puesto nuevo?</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Delete the job &quot;%1&quot; with all its tasks and sub-tasks?</source>
        <translation>¿Eliminar el puesto &quot;%1&quot; con todas sus tareas y subtareas?</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The job was not deleted.

%1</source>
        <translation>No se eliminó el puesto.

%1</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Save the job first: a proposal is linked to a stored job.</source>
        <translation>Guarde primero el puesto: una propuesta va vinculada a un puesto guardado.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1 (proposed change)</source>
        <translation>%1 (cambio propuesto)</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The job &quot;%1&quot; has changes that are not saved. Save them?</source>
        <translation>El puesto &quot;%1&quot; tiene cambios sin guardar. ¿Guardarlos?</translation>
    </message>
    <message>
        <location line="-229"/>
        <source>Choose a task first, or add one.</source>
        <translation>Elija primero una tarea, o añada una.</translation>
    </message>
    <message>
        <location line="-748"/>
        <source>F&amp;ilter:</source>
        <translation>&amp;Filtrar:</translation>
    </message>
    <message>
        <location line="+193"/>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Save as P&amp;DF...</source>
        <translation>Guardar como P&amp;DF...</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Close</source>
        <translation>&amp;Cerrar</translation>
    </message>
    <message>
        <location line="+839"/>
        <source>Save Job as PDF</source>
        <translation>Guardar puesto como PDF</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The job was not saved as PDF: %1

Choose another name for the PDF file.</source>
        <translation>El puesto no se guardó como PDF: %1

Elija otro nombre para el archivo PDF.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The job could not be saved as PDF.

%1</source>
        <translation>No se pudo guardar el puesto como PDF.

%1</translation>
    </message>
    <message>
        <location line="-60"/>
        <source>The proposals made from this job could not be read, so the report leaves them out.

%1</source>
        <translation>No se pudieron leer las propuestas hechas a partir de este puesto, así que el informe no las incluye.

%1</translation>
    </message>
    <message>
        <location line="-117"/>
        <source>Another analyst or program changed the job &quot;%1&quot; after it was shown here:

%2

Save your changes into the job as it is stored now? Yes saves them and keeps these changes too; No shows the job as it is stored now, without your changes; Cancel saves nothing and stays here, with your changes in the window.</source>
        <translation>Otro analista u otro programa modificó el puesto &quot;%1&quot; después de que se mostrara aquí:

%2

¿Guardar sus cambios en el puesto tal como está guardado ahora? Sí los guarda y conserva también estos cambios; No muestra el puesto tal como está guardado ahora, sin sus cambios; Cancelar no guarda nada y se queda aquí, con sus cambios en la ventana.</translation>
    </message>
    <message>
        <location line="-857"/>
        <source>Notes: observations and recommendations</source>
        <translation>Notas: observaciones y recomendaciones</translation>
    </message>
    <message>
        <location line="-261"/>
        <source>Sub-task &quot;%1&quot;</source>
        <translation>Subtarea &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+262"/>
        <source>Observations, recommendations…</source>
        <translation>Observaciones, recomendaciones…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Charts, comparison and notes</source>
        <translation>Gráficos, comparación y notas</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>RSI Chart</source>
        <translation>Gráfico del RSI</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>COSI Chart</source>
        <translation>Gráfico del COSI</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Comparison</source>
        <translation>Comparación</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>D&amp;ate:</source>
        <translation>Fec&amp;ha:</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Problems of the job</source>
        <translation>Problemas del puesto</translation>
    </message>
    <message>
        <location line="+85"/>
        <source>&amp;Edit</source>
        <translation>&amp;Edición</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Add Task</source>
        <translation>Añadir tarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remove Task...</source>
        <translation>Quitar tarea...</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Add Sub-task</source>
        <translation>Añadir subtarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remove Sub-task</source>
        <translation>Quitar subtarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Move Row Up</source>
        <translation>Subir la fila</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Move Row Down</source>
        <translation>Bajar la fila</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Read Intensity on the Other Scale</source>
        <translation>Leer la intensidad en la otra escala</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Time from Video...</source>
        <translation>Tiempos del vídeo...</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Revised Strain Index Help</source>
        <translation>Ayuda del Índice de Esfuerzo &amp;Revisado</translation>
    </message>
    <message>
        <location line="+402"/>
        <source>Prob&amp;lems: none</source>
        <translation>Prob&amp;lemas: ninguno</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Prob&amp;lems (%1), to be mended before the job is saved:</source>
        <translation>Prob&amp;lemas (%1), que hay que corregir antes de guardar el puesto:</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Borg CR-10: %1</source>
        <translation>Borg CR-10: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fraction of maximum strength, from 0 to 1 (F8 reads the intensity on Borg&apos;s CR-10 scale).</source>
        <translation>Fracción de la fuerza máxima, de 0 a 1 (F8 lee la intensidad en la escala CR-10 de Borg).</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>Remove the task &quot;%1&quot; with its sub-tasks? Edit &gt; Undo brings it back.</source>
        <translation>¿Quitar la tarea &quot;%1&quot; con sus subtareas? Edición &gt; Deshacer la recupera.</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Choose a sub-task first.</source>
        <translation>Elija antes una subtarea.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Replace the efforts per minute &quot;%1&quot; and seconds per exertion &quot;%2&quot; of the sub-task &quot;%3&quot; with %4 and %5 from the video?</source>
        <translation>¿Sustituir los esfuerzos por minuto &quot;%1&quot; y los segundos por esfuerzo &quot;%2&quot; de la subtarea &quot;%3&quot; por %4 y %5 del vídeo?</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobCharts</name>
    <message>
        <location filename="../src/forms/jobs/JobCharts.cpp" line="+125"/>
        <source>Action level %1</source>
        <translation>Nivel de acción %1</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>RSI of each sub-task of the chosen task</source>
        <translation>RSI de cada subtarea de la tarea elegida</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>COSI of each task of the job</source>
        <translation>COSI de cada tarea del puesto</translation>
    </message>
    <message>
        <location line="+37"/>
        <source>RSI of the sub-tasks of %1</source>
        <translation>RSI de las subtareas de %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>RSI</source>
        <translation>RSI</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>COSI %1</source>
        <translation>COSI %1</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>COSI of the tasks</source>
        <translation>COSI de las tareas</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>COSI</source>
        <translation>COSI</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>CUSI %1</source>
        <translation>CUSI %1</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobDocument</name>
    <message>
        <location filename="../src/forms/jobs/FrmJobs.cpp" line="-336"/>
        <location filename="../src/forms/jobs/JobDocument.cpp" line="+649"/>
        <source>Task %1</source>
        <translation>Tarea %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <location filename="../src/forms/jobs/JobDocument.cpp" line="-11"/>
        <source>Sub-task %1</source>
        <translation>Subtarea %1</translation>
    </message>
    <message>
        <location filename="../src/forms/jobs/JobDocument.cpp" line="-608"/>
        <source>Department</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job</source>
        <translation>Puesto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Analyst</source>
        <translation>Analista</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Typing in %1</source>
        <translation>Escritura en %1</translation>
    </message>
    <message>
        <location line="+127"/>
        <source>above the action level %1</source>
        <translation>por encima del nivel de acción %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>at or below the action level %1</source>
        <translation>en el nivel de acción %1 o por debajo</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Borg CR-10</source>
        <translation>Borg CR-10</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>fraction</source>
        <translation>fracción</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>flexion</source>
        <translation>flexión</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>extension</source>
        <translation>extensión</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>nothing at all</source>
        <translation>nada en absoluto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>extremely weak (just noticeable)</source>
        <translation>extremadamente débil (apenas perceptible)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>very weak</source>
        <translation>muy débil</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>weak (light)</source>
        <translation>débil (ligero)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>moderate</source>
        <translation>moderado</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>strong (heavy)</source>
        <translation>fuerte (pesado)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>very strong</source>
        <translation>muy fuerte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>extremely strong (almost maximal)</source>
        <translation>extremadamente fuerte (casi máximo)</translation>
    </message>
    <message>
        <location line="+368"/>
        <source>Change %1 of Task &quot;%2&quot;</source>
        <translation>Cambiar %1 de la tarea &quot;%2&quot;</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Change %1 of Sub-task &quot;%2&quot;</source>
        <translation>Cambiar %1 de la subtarea &quot;%2&quot;</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Add Task &quot;%1&quot;</source>
        <translation>Añadir la tarea &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Remove Task &quot;%1&quot;</source>
        <translation>Quitar la tarea &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Move Task &quot;%1&quot;</source>
        <translation>Mover la tarea &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Add Sub-task &quot;%1&quot;</source>
        <translation>Añadir la subtarea &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Remove Sub-task &quot;%1&quot;</source>
        <translation>Quitar la subtarea &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Move Sub-task &quot;%1&quot;</source>
        <translation>Mover la subtarea &quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Time from Video for Sub-task &quot;%1&quot;</source>
        <translation>Tiempos del vídeo para la subtarea &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobDraft</name>
    <message>
        <location filename="../src/forms/jobs/JobDraft.cpp" line="+310"/>
        <source>intensity</source>
        <translation>intensidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Borg CR-10</source>
        <translation>Borg CR-10</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>efforts per minute</source>
        <translation>esfuerzos por minuto</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>seconds per exertion</source>
        <translation>segundos por esfuerzo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>posture</source>
        <translation>postura</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>posture degrees</source>
        <translation>grados de postura</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>hours per day</source>
        <translation>horas por día</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>from 0 to 1</source>
        <translation>de 0 a 1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>from 0 to 10</source>
        <translation>de 0 a 10</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>above 0</source>
        <translation>mayor que 0</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>flexion or extension</source>
        <translation>flexión o extensión</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>from 0 to 90</source>
        <translation>de 0 a 90</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>above 0 and at most 24</source>
        <translation>mayor que 0 y como máximo 24</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1 is empty; enter flexion or extension.</source>
        <translation>%1 está vacío; introduzca flexión o extensión.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 is empty; enter a number %2.</source>
        <translation>%1 está vacío; introduzca un número %2.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 &quot;%2&quot; is not one number; enter a number %3, with &quot;.&quot; as the decimal point.</source>
        <translation>%1 &quot;%2&quot; no es un número; introduzca un número %3, con &quot;.&quot; como separador decimal.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 %2 is outside the allowed range; enter a number %3.</source>
        <translation>%1 %2 está fuera del rango permitido; introduzca un número %3.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 &quot;%2&quot; is neither flexion nor extension.</source>
        <translation>%1 &quot;%2&quot; no es ni flexión ni extensión.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Efforts per minute × seconds per exertion is %1 seconds of exertion per minute; it can be at most 60.</source>
        <translation>Esfuerzos por minuto × segundos por esfuerzo da %1 segundos de esfuerzo por minuto; como máximo puede ser 60.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The sub-tasks of the task together exert for %1 seconds per minute (efforts per minute × seconds per exertion, added up); it can be at most 60.</source>
        <translation>Las subtareas de la tarea suman %1 segundos de esfuerzo por minuto (esfuerzos por minuto × segundos por esfuerzo, sumados); como máximo puede ser 60.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The tasks of the job add up to %1 hours per day; together they can be at most 24.</source>
        <translation>Las tareas del puesto suman %1 horas por día; juntas pueden ser como máximo 24.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1 %2 is too large to score; enter a number %3.</source>
        <translation>%1 %2 es demasiado grande para puntuarlo; introduzca un número %3.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Task %1 &quot;%2&quot;</source>
        <translation>Tarea %1 &quot;%2&quot;</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1, sub-task %2 &quot;%3&quot;</source>
        <translation>%1, subtarea %2 &quot;%3&quot;</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The 1995 analysis rated intensity &quot;%1&quot; and posture &quot;%2&quot;.</source>
        <translation>El análisis de 1995 valoró la intensidad como &quot;%1&quot; y la postura como &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobListModel</name>
    <message>
        <location filename="../src/forms/jobs/JobListModel.cpp" line="+86"/>
        <source>Department</source>
        <translation>Departamento</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job</source>
        <translation>Puesto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Analyst</source>
        <translation>Analista</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobProblems</name>
    <message>
        <location filename="../src/forms/jobs/JobProblems.cpp" line="+68"/>
        <source>The job has no tasks: add a task and its sub-tasks before saving it.</source>
        <translation>El puesto no tiene tareas: añada una tarea y sus subtareas antes de guardarlo.</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Press F8 to read %1 on the Borg CR-10 scale.</source>
        <translation>Pulse F8 para leer %1 en la escala CR-10 de Borg.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobReport</name>
    <message>
        <location filename="../src/forms/jobs/JobReport.cpp" line="+202"/>
        <source>%1 on Borg CR-10</source>
        <translation>%1 en Borg CR-10</translation>
    </message>
    <message>
        <location line="+11"/>
        <source> (above the action level)</source>
        <translation> (por encima del nivel de acción)</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>both above</source>
        <translation>ambos encima</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>job above</source>
        <translation>puesto encima</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>proposal above</source>
        <translation>propuesta encima</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>flexion</source>
        <translation>flexión</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>extension</source>
        <translation>extensión</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>%1 %2°</source>
        <translation>%1 %2°</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Revised Strain Index: a proposed change</source>
        <translation>Índice de Esfuerzo Revisado: un cambio propuesto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Revised Strain Index: job</source>
        <translation>Índice de Esfuerzo Revisado: puesto</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Department: %1</source>
        <translation>Departamento: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job: %1</source>
        <translation>Puesto: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Proposes to change: %1</source>
        <translation>Propone cambiar: %1</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Proposed change: %1 (the latest of %2 proposals)</source>
        <translation>Cambio propuesto: %1 (la más reciente de %2 propuestas)</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Proposed change: %1</source>
        <translation>Cambio propuesto: %1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Date: %1</source>
        <translation>Fecha: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Analyst: %1</source>
        <translation>Analista: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Action level: %1, a screening level the organisation sets, not a diagnosis</source>
        <translation>Nivel de acción: %1, un nivel de cribado que fija la organización, no un diagnóstico</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+4"/>
        <source>CUSI of the job: %1</source>
        <translation>CUSI del puesto: %1</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>CUSI with the proposed change: %1</source>
        <translation>CUSI con el cambio propuesto: %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Sub-task</source>
        <translation>Subtarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Intensity</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Efforts/min</source>
        <translation>Esfuerzos/min</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>s/exertion</source>
        <translation>s/esfuerzo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Posture</source>
        <translation>Postura</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>IM</source>
        <translation>IM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>EM</source>
        <translation>EM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DM</source>
        <translation>DM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PM</source>
        <translation>PM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>HM</source>
        <translation>HM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RSI</source>
        <translation>RSI</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Task %1 &quot;%2&quot;: %3 hours per day, COSI %4</source>
        <translation>Tarea %1 &quot;%2&quot;: %3 horas por día, COSI %4</translation>
    </message>
    <message>
        <location line="+17"/>
        <location line="+104"/>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location line="-90"/>
        <source>above</source>
        <translation>encima</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Field</source>
        <translation>Campo</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Job</source>
        <translation>Puesto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Proposal</source>
        <translation>Propuesta</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Change</source>
        <translation>Cambio</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Action level</source>
        <translation>Nivel de acción</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>%1 %2: %3</source>
        <translation>%1 %2: %3</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>Stills from the videos</source>
        <translation>Imágenes fijas de los vídeos</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1, %2%3 %</source>
        <translation>%1, %2%3 %</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>CUSI</source>
        <translation>CUSI</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Task %1 &quot;%2&quot;: hours per day</source>
        <translation>Tarea %1 &quot;%2&quot;: horas por día</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Task %1 &quot;%2&quot;: COSI</source>
        <translation>Tarea %1 &quot;%2&quot;: COSI</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Task %1, sub-task %2 &quot;%3&quot;</source>
        <translation>Tarea %1, subtarea %2 &quot;%3&quot;</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>intensity</source>
        <translation>intensidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>efforts per minute</source>
        <translation>esfuerzos por minuto</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>seconds per exertion</source>
        <translation>segundos por esfuerzo</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>posture</source>
        <translation>postura</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>angle</source>
        <translation>ángulo</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: RSI</source>
        <translation>%1: RSI</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The job beside the proposal</source>
        <translation>El puesto junto a la propuesta</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The proposal beside the job</source>
        <translation>La propuesta junto al puesto</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::JobsLauncher</name>
    <message>
        <location filename="../src/forms/jobs/JobsLauncher.cpp" line="+118"/>
        <source>Save the analysis first: the job keeps a link to the analysis it was rated from.</source>
        <translation>Guarde primero el análisis: el puesto conserva un vínculo con el análisis a partir del cual se valoró.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::KeptJob</name>
    <message>
        <location filename="../src/forms/jobs/KeptJob.cpp" line="+281"/>
        <source>without a title</source>
        <translation>sin título</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::SubtaskTableModel</name>
    <message>
        <location filename="../src/forms/jobs/JobDocument.cpp" line="-258"/>
        <source>The sub-task&apos;s name, as the analyst calls it.</source>
        <translation>El nombre de la subtarea, como la llama el analista.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>How the intensity is given: as a fraction of maximum strength (0 to 1) or on Borg&apos;s CR-10 scale (0 to 10). Chosen before the intensity; a new sub-task takes the scale chosen last.</source>
        <translation>Cómo se da la intensidad: como fracción de la fuerza máxima (de 0 a 1) o en la escala CR-10 de Borg (de 0 a 10). Se elige antes de la intensidad; una subtarea nueva toma la última escala elegida.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Intensity of the exertion: a fraction of maximum strength from 0 to 1, or a Borg CR-10 rating from 0 to 10:
%1</source>
        <translation>Intensidad del esfuerzo: una fracción de la fuerza máxima de 0 a 1, o una valoración CR-10 de Borg de 0 a 10:
%1</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Efforts per minute, in exertions a minute: above 0.</source>
        <translation>Esfuerzos por minuto, en esfuerzos por minuto: mayor que 0.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Seconds per exertion, in seconds: above 0; efforts per minute × seconds per exertion at most 60.</source>
        <translation>Segundos por esfuerzo, en segundos: mayor que 0; esfuerzos por minuto × segundos por esfuerzo como mucho 60.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Posture of the wrist: flexion or extension.</source>
        <translation>Postura de la muñeca: flexión o extensión.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Angle of the wrist from neutral, in degrees: from 0 to 90.</source>
        <translation>Ángulo de la muñeca desde la posición neutra, en grados: de 0 a 90.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RSI, the Revised Strain Index of the sub-task: the product of the five multipliers, no unit; above the action level %1 it is marked red.</source>
        <translation>RSI, el Índice de Esfuerzo Revisado de la subtarea: el producto de los cinco multiplicadores, sin unidad; por encima del nivel de acción %1 se marca en rojo.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>IM, the intensity multiplier: computed from the intensity, no unit.</source>
        <translation>IM, el multiplicador de intensidad: calculado a partir de la intensidad, sin unidad.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>EM, the efforts multiplier: computed from the efforts per minute, no unit.</source>
        <translation>EM, el multiplicador de esfuerzos: calculado a partir de los esfuerzos por minuto, sin unidad.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DM, the duration multiplier: computed from the seconds per exertion, no unit.</source>
        <translation>DM, el multiplicador de duración: calculado a partir de los segundos por esfuerzo, sin unidad.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>PM, the posture multiplier: computed from the posture and its angle, no unit.</source>
        <translation>PM, el multiplicador de postura: calculado a partir de la postura y su ángulo, sin unidad.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>HM, the hours multiplier: computed from the task&apos;s hours per day, no unit.</source>
        <translation>HM, el multiplicador de horas: calculado a partir de las horas por día de la tarea, sin unidad.</translation>
    </message>
    <message>
        <location line="+80"/>
        <source>Sub-task</source>
        <translation>Subtarea</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Scale</source>
        <translation>Escala</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Intensity</source>
        <translation>Intensidad</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Efforts per
minute</source>
        <translation>Esfuerzos por
minuto</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Seconds per
exertion (s)</source>
        <translation>Segundos por
esfuerzo (s)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Posture</source>
        <translation>Postura</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Angle (°)</source>
        <translation>Ángulo (°)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>RSI</source>
        <translation>RSI</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>IM</source>
        <translation>IM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>EM</source>
        <translation>EM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>DM</source>
        <translation>DM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>PM</source>
        <translation>PM</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>HM</source>
        <translation>HM</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::jobs::TaskTableModel</name>
    <message>
        <location line="-267"/>
        <location line="+234"/>
        <source>Task</source>
        <translation>Tarea</translation>
    </message>
    <message>
        <location line="-232"/>
        <location line="+234"/>
        <source>Hours per
day (h)</source>
        <translation>Horas por
día (h)</translation>
    </message>
    <message>
        <location line="-232"/>
        <location line="+234"/>
        <source>COSI</source>
        <translation>COSI</translation>
    </message>
    <message>
        <location line="-228"/>
        <source>The task&apos;s name, as the analyst calls it.</source>
        <translation>El nombre de la tarea, como la llama el analista.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hours per day spent on the task, in hours: above 0 and at most 24; the tasks of a job together at most 24.</source>
        <translation>Horas por día dedicadas a la tarea, en horas: mayor que 0 y como mucho 24; las tareas de un puesto juntas, como mucho 24.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>COSI, the composite strain index of the task&apos;s sub-tasks: computed, no unit; above the action level %1 it is marked red.</source>
        <translation>COSI, el índice de esfuerzo compuesto de las subtareas de la tarea: calculado, sin unidad; por encima del nivel de acción %1 se marca en rojo.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::timing::FramePlayer</name>
    <message>
        <location filename="../src/forms/timing/FramePlayer.cpp" line="+390"/>
        <source>The file took too long to open; it may be damaged.</source>
        <translation>El archivo tardó demasiado en abrirse; puede estar dañado.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>The file is not there.</source>
        <translation>El archivo no está.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The file is empty.</source>
        <translation>El archivo está vacío.</translation>
    </message>
    <message>
        <location line="+62"/>
        <source>The file holds no video that can be stepped through.</source>
        <translation>El archivo no tiene un vídeo que se pueda recorrer.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::timing::FrmTiming</name>
    <message>
        <location filename="../src/forms/timing/FrmTiming.cpp" line="+133"/>
        <source>Time from Video</source>
        <translation>Cronometrar en vídeo</translation>
    </message>
    <message>
        <location line="+78"/>
        <source>The video %1 cannot be opened.</source>
        <translation>El vídeo %1 no se puede abrir.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+59"/>
        <source>Play</source>
        <translation>Reproducir</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>&amp;Open Video...</source>
        <translation>&amp;Abrir vídeo...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Stop&amp;watch (no video)</source>
        <translation>Cronó&amp;metro (sin vídeo)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Start</source>
        <translation>Inicio</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The first frame (Home)</source>
        <translation>El primer fotograma (Inicio)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&lt; Frame</source>
        <translation>&lt; Fotograma</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>One frame back (Left)</source>
        <translation>Un fotograma atrás (Izquierda)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Play or pause (Space)</source>
        <translation>Reproducir o pausar (Espacio)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Frame &gt;</source>
        <translation>Fotograma &gt;</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>One frame forward (Right)</source>
        <translation>Un fotograma adelante (Derecha)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The last frame (End)</source>
        <translation>El último fotograma (Fin)</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+323"/>
        <location line="+171"/>
        <location line="+539"/>
        <location line="+96"/>
        <source>Start Clock</source>
        <translation>Iniciar reloj</translation>
    </message>
    <message>
        <location line="-1129"/>
        <source>Start or stop the clock (Space)</source>
        <translation>Iniciar o parar el reloj (Espacio)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Speed:</source>
        <translation>Velocidad:</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Figures</source>
        <translation>Cifras</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Observed time (s)</source>
        <translation>Tiempo observado (s)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Exertions</source>
        <translation>Esfuerzos</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exertion time (s)</source>
        <translation>Tiempo de esfuerzo (s)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Efforts per minute</source>
        <translation>Esfuerzos por minuto</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duty cycle (%)</source>
        <translation>Ciclo de trabajo (%)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Mean s per exertion</source>
        <translation>Media de s por esfuerzo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Median s per exertion</source>
        <translation>Mediana de s por esfuerzo</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>HAL (for reference)</source>
        <translation>HAL (como referencia)</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The Hand Activity Level after Radwin et al. (2015), from the duty cycle and the exertions per second; shown for reference.</source>
        <translation>El nivel de actividad de la mano según Radwin et al. (2015), a partir del ciclo de trabajo y los esfuerzos por segundo; se muestra como referencia.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Marks</source>
        <translation>Marcas</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Left hand (J)</source>
        <translation>Mano izquierda (J)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Right hand (K)</source>
        <translation>Mano derecha (K)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hand:</source>
        <translation>Mano:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Start Here</source>
        <translation>Empezar aquí</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Start an exertion here (S)</source>
        <translation>Empezar un esfuerzo aquí (S)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End Here</source>
        <translation>Terminar aquí</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>End it at this frame (D)</source>
        <translation>Terminarlo en este fotograma (D)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>In</source>
        <translation>Desde</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The observed period starts here (I)</source>
        <translation>El periodo observado empieza aquí (I)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Out</source>
        <translation>Hasta</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The observed period ends here (O)</source>
        <translation>El periodo observado termina aquí (O)</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Start -1</source>
        <translation>Inicio -1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Start one frame earlier (Alt+Left)</source>
        <translation>Inicio un fotograma antes (Alt+Izquierda)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Start +1</source>
        <translation>Inicio +1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Start one frame later (Alt+Right)</source>
        <translation>Inicio un fotograma después (Alt+Derecha)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End -1</source>
        <translation>Final -1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>End one frame earlier (Ctrl+Left)</source>
        <translation>Final un fotograma antes (Ctrl+Izquierda)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>End +1</source>
        <translation>Final +1</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>End one frame later (Ctrl+Right)</source>
        <translation>Final un fotograma después (Ctrl+Derecha)</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Delete Mark</source>
        <translation>Borrar marca</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Delete the selected mark (Delete)</source>
        <translation>Borrar la marca seleccionada (Supr)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Undo</source>
        <translation>Deshacer</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo</source>
        <translation>Rehacer</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Mayús+Z</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Suggest from the Motion</source>
        <translation>Sugerir a partir del movimiento</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Draw a rectangle around the hand on the picture.</source>
        <translation>Dibuje un rectángulo alrededor de la mano sobre la imagen.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Suggest</source>
        <translation>Sugerir</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Propose exertions of the chosen hand from the motion in the rectangle</source>
        <translation>Proponer esfuerzos de la mano elegida a partir del movimiento en el rectángulo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Accept</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Accept the selected suggestion (Enter)</source>
        <translation>Aceptar la sugerencia seleccionada (Intro)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reject</source>
        <translation>Rechazar</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Reject the selected suggestion (Backspace)</source>
        <translation>Rechazar la sugerencia seleccionada (Retroceso)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Accept All</source>
        <translation>Aceptar todas</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reject All</source>
        <translation>Rechazar todas</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Use for This &amp;Analysis</source>
        <translation>Usar para este a&amp;nálisis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill the analysis&apos; observation time, effort time and efforts with the chosen hand&apos;s figures</source>
        <translation>Rellenar el tiempo de observación, el tiempo de esfuerzo y los esfuerzos del análisis con las cifras de la mano elegida</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Use for This &amp;Sub-task</source>
        <translation>Usar para esta &amp;subtarea</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill the sub-task&apos;s efforts per minute and seconds per exertion with the chosen hand&apos;s figures</source>
        <translation>Rellenar los esfuerzos por minuto y los segundos por esfuerzo de la subtarea con las cifras de la mano elegida</translation>
    </message>
    <message>
        <location line="+130"/>
        <source>Open Video</source>
        <translation>Abrir vídeo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Videos (*.mp4 *.m4v *.mov *.webm *.mkv *.avi *.mts *.3gp);;All files (*)</source>
        <translation>Vídeos (*.mp4 *.m4v *.mov *.webm *.mkv *.avi *.mts *.3gp);;Todos los archivos (*)</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Another video starts new marks; those made now go. Open it?</source>
        <translation>Otro vídeo empieza marcas nuevas; las hechas ahora se pierden. ¿Abrirlo?</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+814"/>
        <location line="+166"/>
        <source>Opening %1...</source>
        <translation>Abriendo %1...</translation>
    </message>
    <message>
        <location line="-971"/>
        <source>The marks made so far go. Switch?</source>
        <translation>Las marcas hechas hasta ahora se pierden. ¿Cambiar?</translation>
    </message>
    <message>
        <location line="+200"/>
        <source>Start the clock again from zero? The marks go.</source>
        <translation>¿Volver a iniciar el reloj desde cero? Las marcas se pierden.</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Stop Clock</source>
        <translation>Parar reloj</translation>
    </message>
    <message>
        <location line="+48"/>
        <location line="+24"/>
        <source>Mark an exertion</source>
        <translation>Marcar un esfuerzo</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Set In</source>
        <translation>Fijar el inicio del periodo</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Set Out</source>
        <translation>Fijar el final del periodo</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Move the start</source>
        <translation>Mover el inicio</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Move the end</source>
        <translation>Mover el final</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Delete a mark</source>
        <translation>Borrar una marca</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Accept a suggestion</source>
        <translation>Aceptar una sugerencia</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Reject a suggestion</source>
        <translation>Rechazar una sugerencia</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Accept all suggestions</source>
        <translation>Aceptar todas las sugerencias</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Reject all suggestions</source>
        <translation>Rechazar todas las sugerencias</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>Suggestions from the motion</source>
        <translation>Sugerencias a partir del movimiento</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The motion in the rectangle suggests no exertion.</source>
        <translation>El movimiento en el rectángulo no sugiere ningún esfuerzo.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>No exertions could be suggested.</source>
        <translation>No se pudieron sugerir esfuerzos.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Frame -</source>
        <translation>Fotograma -</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Frame %1 / %2</source>
        <translation>Fotograma %1 / %2</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Suggestions from the motion are not available here.</source>
        <translation>Las sugerencias a partir del movimiento no están disponibles aquí.</translation>
    </message>
    <message>
        <location line="-658"/>
        <source>Study</source>
        <translation>Estudio</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Save Study</source>
        <translation>Guardar estudio</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+708"/>
        <source>Keep the marks (Ctrl+S)</source>
        <translation>Guardar las marcas (Ctrl+S)</translation>
    </message>
    <message>
        <location line="-707"/>
        <source>Studies...</source>
        <translation>Estudios...</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+709"/>
        <source>Open a study kept before (Ctrl+O)</source>
        <translation>Abrir un estudio guardado antes (Ctrl+O)</translation>
    </message>
    <message>
        <location line="-708"/>
        <source>Keep This Frame</source>
        <translation>Guardar este fotograma</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+709"/>
        <source>Keep the picture shown with the analysis or sub-task; it is printed on its report (F)</source>
        <translation>Guardar la imagen mostrada con el análisis o la subtarea; se imprime en su informe (F)</translation>
    </message>
    <message>
        <location line="-19"/>
        <location line="+86"/>
        <location line="+379"/>
        <source>Timing studies cannot be kept from here.</source>
        <translation>Desde aquí no se pueden guardar estudios de tiempos.</translation>
    </message>
    <message>
        <location line="-457"/>
        <source>The database is open for reading only: nothing can be kept in it.</source>
        <translation>La base de datos está abierta solo para lectura: no se puede guardar nada en ella.</translation>
    </message>
    <message>
        <location line="+43"/>
        <source>A new study, not saved.</source>
        <translation>Un estudio nuevo, sin guardar.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Study %1 of the sub-task %2</source>
        <translation>Estudio %1 de la subtarea %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Study %1 of the analysis %2</source>
        <translation>Estudio %1 del análisis %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Changed since, not saved.</source>
        <translation>Cambiado desde entonces, sin guardar.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Reading the video %1 to recognise it when the study is reopened...</source>
        <translation>Leyendo el vídeo %1 para reconocerlo cuando se vuelva a abrir el estudio...</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+105"/>
        <source>The study was not saved.</source>
        <translation>El estudio no se guardó.</translation>
    </message>
    <message>
        <location line="-80"/>
        <source>There are no marks to keep yet.</source>
        <translation>Todavía no hay marcas que guardar.</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>Yes replaces their study with your marks; No shows their study, without your marks; Cancel saves nothing and keeps your marks here.</source>
        <translation>Sí sustituye su estudio por sus marcas de usted; No muestra su estudio, sin sus marcas de usted; Cancelar no guarda nada y mantiene aquí sus marcas.</translation>
    </message>
    <message>
        <location line="+201"/>
        <source>No timing study is kept with this analysis yet.</source>
        <translation>Todavía no hay ningún estudio de tiempos guardado con este análisis.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>No timing study is kept with this sub-task yet.</source>
        <translation>Todavía no hay ningún estudio de tiempos guardado con esta subtarea.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Timing Studies</source>
        <translation>Estudios de tiempos</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>stopwatch</source>
        <translation>cronómetro</translation>
    </message>
    <message>
        <location line="+35"/>
        <source>Reading the video to see that it is the study&apos;s own...</source>
        <translation>Leyendo el vídeo para comprobar que es el del estudio...</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>This timing study is no longer kept: someone deleted it.</source>
        <translation>Este estudio de tiempos ya no está guardado: alguien lo borró.</translation>
    </message>
    <message>
        <location line="-136"/>
        <location line="+169"/>
        <source>The video of this study is not open.</source>
        <translation>El vídeo de este estudio no está abierto.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>There is no picture to keep: open a video first.</source>
        <translation>No hay ninguna imagen que guardar: abra antes un vídeo.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Kept the frame at %1 (frame %2).</source>
        <translation>Guardado el fotograma en %1 (fotograma %2).</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The frame was not kept.</source>
        <translation>El fotograma no se guardó.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The marks of this timing study are not saved.

Save them now? Yes saves the study; No lets the marks go; Cancel stays here.</source>
        <translation>Las marcas de este estudio de tiempos no están guardadas.

¿Guardarlas ahora? Sí guarda el estudio; No descarta las marcas; Cancelar se queda aquí.</translation>
    </message>
    <message>
        <location line="-1537"/>
        <source>saved %1</source>
        <translation>guardado %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>saved by %1, %2</source>
        <translation>guardado por %1, %2</translation>
    </message>
    <message>
        <location line="+1412"/>
        <source>Study %1: %2; %3 left, %4 right; %5</source>
        <translation>Estudio %1: %2; %3 izquierda, %4 derecha; %5</translation>
    </message>
    <message>
        <location line="-90"/>
        <source>The video %1 is no longer there: the marks are shown without it.</source>
        <translation>El vídeo %1 ya no está: las marcas se muestran sin él.</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::timing::StudyKeeper</name>
    <message>
        <location filename="../src/forms/timing/StudyKeeper.cpp" line="+80"/>
        <source>This timing study was changed by %1 since you opened it, on %2. Nothing was saved. Replace their study with yours, or keep theirs?</source>
        <translation>%1 cambió este estudio de tiempos después de que usted lo abriera, el %2. No se guardó nada. ¿Sustituir el estudio de %1 por el suyo, o conservar el de %1?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>This timing study was deleted by someone else since you opened it. Nothing was saved. Save it again as a new study?</source>
        <translation>Otra persona eliminó este estudio de tiempos después de que usted lo abriera. No se guardó nada. ¿Guardarlo de nuevo como un estudio nuevo?</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The video &quot;%1&quot; of this study was not found. The marks and figures are shown without it; open the video where it is now to see the frames again.</source>
        <translation>No se encontró el vídeo &quot;%1&quot; de este estudio. Las marcas y las cifras se muestran sin él; abra el vídeo donde esté ahora para volver a ver los fotogramas.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The video &quot;%1&quot; is not the one this study was made from: its contents differ. The marks may not match what it shows.</source>
        <translation>El vídeo &quot;%1&quot; no es aquel con el que se hizo este estudio: su contenido es distinto. Puede que las marcas no coincidan con lo que muestra.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The video &quot;%1&quot; of this study could not be read: %2.</source>
        <translation>No se pudo leer el vídeo &quot;%1&quot; de este estudio: %2.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The video &quot;%1&quot; could not be read: %2.</source>
        <translation>No se pudo leer el vídeo &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>Still at %1 (frame %2) of %3</source>
        <translation>Imagen fija en %1 (fotograma %2) de %3</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Still at %1 of %2</source>
        <translation>Imagen fija en %1 de %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>vantrel::forms::timing::TimelineWidget</name>
    <message>
        <location filename="../src/forms/timing/TimelineWidget.cpp" line="+27"/>
        <source>Left</source>
        <translation>Izquierda</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Right</source>
        <translation>Derecha</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Suggested</source>
        <translation>Sugeridos</translation>
    </message>
</context>
<context>
    <name>vantrel::platform::HelpWindow</name>
    <message>
        <location filename="../src/platform/HelpWindow.cpp" line="+87"/>
        <source>&lt;h3&gt;Help is not available&lt;/h3&gt;&lt;p&gt;The help file could not be opened:&lt;/p&gt;&lt;p&gt;&lt;tt&gt;%1&lt;/tt&gt;&lt;/p&gt;</source>
        <translation>&lt;h3&gt;La ayuda no está disponible&lt;/h3&gt;&lt;p&gt;No se pudo abrir el archivo de ayuda:&lt;/p&gt;&lt;p&gt;&lt;tt&gt;%1&lt;/tt&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <location filename="../src/platform/HelpWindow.h" line="+14"/>
        <source>Vantrel Help</source>
        <translation>Ayuda de Vantrel</translation>
    </message>
</context>
<context>
    <name>vantrel::platform::QtPlatform</name>
    <message>
        <location filename="../src/platform/QtPlatform.cpp" line="+256"/>
        <source>The password was not accepted.

</source>
        <translation>No se aceptó la contraseña.

</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Password of %1 for the team database &quot;%2&quot;:</source>
        <translation>Contraseña de %1 para la base de datos del equipo &quot;%2&quot;:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Team database</source>
        <translation>Base de datos del equipo</translation>
    </message>
</context>
<context>
    <name>vantrel::report::StrainReport</name>
    <message>
        <location filename="../src/report/StrainReport.cpp" line="+42"/>
        <source>DEPARTMENT:  </source>
        <translation>DEPARTAMENTO:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>JOB:  </source>
        <translation>PUESTO:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>TASK:  </source>
        <translation>TAREA:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ANALYST:  </source>
        <translation>ANALISTA:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>DATE OF ANALYSIS:  </source>
        <translation>FECHA DEL ANÁLISIS:  </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>HOURS PER DAY:  </source>
        <translation>HORAS POR DÍA:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PERCENT DURATION OF EFFORTS:  </source>
        <translation>PORCENTAJE DE DURACIÓN DE LOS ESFUERZOS:  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>EFFORTS PER MINUTE:  </source>
        <translation>ESFUERZOS POR MINUTO:  </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>INTENSITY OF EFFORTS:  </source>
        <translation>INTENSIDAD DE LOS ESFUERZOS:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>HAND/WRIST POSTURE:  </source>
        <translation>POSTURA DE MANO/MUÑECA:  </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>SPEED:  </source>
        <translation>VELOCIDAD:  </translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Using the Strain Index Equation</source>
        <translation>Con la ecuación del Índice de Esfuerzo</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>TASK VARIABLES:</source>
        <translation>VARIABLES DE LA TAREA:</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>STRAIN INDEX SCORE:   </source>
        <translation>PUNTUACIÓN DEL ÍNDICE DE ESFUERZO:   </translation>
    </message>
    <message>
        <location line="+39"/>
        <source>STILLS FROM THE VIDEO:</source>
        <translation>IMÁGENES FIJAS DEL VÍDEO:</translation>
    </message>
</context>
<context>
    <name>vantrel::video::VideoFrames</name>
    <message>
        <location filename="../src/video/VideoFrames.cpp" line="+26"/>
        <location filename="../src/video/VideoFrames_win.cpp" line="+15"/>
        <source>There is no file %1.</source>
        <translation>No existe el archivo %1.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 cannot be read: %2.</source>
        <translation>No se puede leer %1: %2.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 is empty: it holds no video.</source>
        <translation>%1 está vacío: no contiene ningún vídeo.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 is not a video that Vantrel can read (%2).</source>
        <translation>%1 no es un vídeo que Vantrel pueda leer (%2).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 holds no picture: it is not a video.</source>
        <translation>%1 no contiene imagen: no es un vídeo.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>What this video needs is not installed (%1). Install the packages gstreamer1.0-libav and gstreamer1.0-plugins-good, then try again.</source>
        <translation>Falta lo que este vídeo necesita (%1). Instale los paquetes gstreamer1.0-libav y gstreamer1.0-plugins-good y vuelva a intentarlo.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Part of GStreamer is missing (%1). Install the package %2, then try again.</source>
        <translation>Falta una parte de GStreamer (%1). Instale el paquete %2 y vuelva a intentarlo.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The picture of %1 is %2 × %3 pixels: larger than Vantrel reads (%4 million pixels at most).</source>
        <translation>La imagen de %1 mide %2 × %3 píxeles: más de lo que Vantrel lee (%4 millones de píxeles como máximo).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The video decoder stopped responding on %1 (after %2 frames).</source>
        <translation>El decodificador de vídeo dejó de responder con %1 (tras %2 fotogramas).</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1 is damaged after frame %2: %3</source>
        <translation>%1 está dañado después del fotograma %2: %3</translation>
    </message>
    <message>
        <location filename="../src/video/VideoFrames_win.cpp" line="+1"/>
        <source>%1 cannot be opened: the Windows version of Vantrel does not decode videos. Time the task with the stopwatch, or on Linux.</source>
        <translation>No se puede abrir %1: la versión de Vantrel para Windows no decodifica vídeos. Cronometre la tarea con el cronómetro, o en Linux.</translation>
    </message>
</context>
</TS>
