<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Vexo</source>
        <translation>Acerca de Vexo</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Vexo %1&lt;/h3&gt;&lt;p&gt;Duplicates one folder onto many USB pens at once.&lt;/p&gt;&lt;p&gt;Copyright © 2026 Norvane. All rights reserved.&lt;/p&gt;&lt;p&gt;Built with Qt %2, used under the GNU Lesser General Public License, version 3.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Vexo %1&lt;/h3&gt;&lt;p&gt;Duplica una carpeta en muchos pendrives USB a la vez.&lt;/p&gt;&lt;p&gt;Copyright © 2026 Norvane. Todos los derechos reservados.&lt;/p&gt;&lt;p&gt;Hecho con Qt %2, usado bajo la GNU Lesser General Public License, versión 3.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CopyPages</name>
    <message>
        <source>Click to show the job&apos;s log.</source>
        <translation>Haga clic para ver el registro del trabajo.</translation>
    </message>
    <message>
        <source>Click to hide the job&apos;s log.</source>
        <translation>Haga clic para ocultar el registro del trabajo.</translation>
    </message>
    <message>
        <source>Show the full report</source>
        <translation>Mostrar el informe completo</translation>
    </message>
    <message>
        <source>Hide the full report</source>
        <translation>Ocultar el informe completo</translation>
    </message>
    <message numerus="yes">
        <source>%Ln pen(s)</source>
        <translation>
            <numerusform>%Ln pendrive</numerusform>
            <numerusform>%Ln pendrives</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Take out the used USB pen(s) %1.</source>
        <translation>
            <numerusform>Retire el pendrive USB usado %1.</numerusform>
            <numerusform>Retire los pendrives USB usados %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Save…</source>
        <translation>&amp;Guardar…</translation>
    </message>
    <message>
        <source>Save the table of pens as CSV or PDF.</source>
        <translation>Guardar la tabla de pendrives como CSV o PDF.</translation>
    </message>
    <message>
        <source>&amp;Print…</source>
        <translation>&amp;Imprimir…</translation>
    </message>
    <message>
        <source>Print the table of pens.</source>
        <translation>Imprimir la tabla de pendrives.</translation>
    </message>
    <message>
        <source>USB pens of the job</source>
        <translation>Pendrives USB del trabajo</translation>
    </message>
    <message>
        <source>Vexo report: %1</source>
        <translation>Informe de Vexo: %1</translation>
    </message>
    <message>
        <source>the PDF could not be written</source>
        <translation>no se pudo escribir el PDF</translation>
    </message>
    <message>
        <source>CSV table (*.csv)</source>
        <translation>Tabla CSV (*.csv)</translation>
    </message>
    <message>
        <source>PDF document (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Save the report</source>
        <translation>Guardar el informe</translation>
    </message>
    <message>
        <source>The report cannot be saved as %1: %2.</source>
        <translation>El informe no se puede guardar como %1: %2.</translation>
    </message>
</context>
<context>
    <name>DesktopNotifications</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>DeviceTarget</name>
    <message>
        <source>the pen is not present</source>
        <translation>el pendrive no está conectado</translation>
    </message>
    <message>
        <source>the pen is not open</source>
        <translation>el pendrive no está abierto</translation>
    </message>
</context>
<context>
    <name>Drive</name>
    <message>
        <source>no such drive</source>
        <translation>no existe esa unidad</translation>
    </message>
    <message>
        <source>the pen is gone</source>
        <translation>el pendrive ya no está</translation>
    </message>
    <message>
        <source>no drive backend</source>
        <translation>no hay acceso a las unidades</translation>
    </message>
    <message>
        <source>%1 cannot be formatted on this system</source>
        <translation>%1 no se puede formatear en este sistema</translation>
    </message>
    <message>
        <source>autorun.inf could not be written</source>
        <translation>no se pudo escribir autorun.inf</translation>
    </message>
    <message>
        <source>the operation failed</source>
        <translation>la operación ha fallado</translation>
    </message>
    <message>
        <source>the pen was removed</source>
        <translation>el pendrive se retiró</translation>
    </message>
</context>
<context>
    <name>FileList</name>
    <message>
        <source>it is a FIFO, not a file: it cannot be copied</source>
        <translation>es una tubería (FIFO), no un archivo: no se puede copiar</translation>
    </message>
    <message>
        <source>it is a socket, not a file: it cannot be copied</source>
        <translation>es un socket, no un archivo: no se puede copiar</translation>
    </message>
    <message>
        <source>it is a device, not a file: it cannot be copied</source>
        <translation>es un dispositivo, no un archivo: no se puede copiar</translation>
    </message>
    <message>
        <source>it is neither a file nor a folder: it cannot be copied</source>
        <translation>no es ni un archivo ni una carpeta: no se puede copiar</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>no se puede leer: %1</translation>
    </message>
    <message>
        <source>the link leads round in a loop</source>
        <translation>el enlace forma un bucle</translation>
    </message>
    <message>
        <source>the link leads nowhere</source>
        <translation>el enlace no lleva a ninguna parte</translation>
    </message>
    <message>
        <source>the link leads back into a folder that holds it</source>
        <translation>el enlace lleva de vuelta a una carpeta que lo contiene</translation>
    </message>
    <message>
        <source>the folder cannot be listed: %1</source>
        <translation>no se puede listar la carpeta: %1</translation>
    </message>
</context>
<context>
    <name>FormRules</name>
    <message>
        <source>NTFS keeps up to %1 characters.</source>
        <translation>NTFS guarda hasta %1 caracteres.</translation>
    </message>
    <message>
        <source>FAT32 keeps up to %1 characters.</source>
        <translation>FAT32 guarda hasta %1 caracteres.</translation>
    </message>
    <message>
        <source>Up to %1 characters: a pen that is not formatted may be FAT32.</source>
        <translation>Hasta %1 caracteres: un pendrive sin formatear puede ser FAT32.</translation>
    </message>
</context>
<context>
    <name>ImageCheck</name>
    <message>
        <source>the pen is not present</source>
        <translation>el pendrive no está conectado</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>la verificación se detuvo</translation>
    </message>
    <message>
        <source>the image was not read whole</source>
        <translation>la imagen no se leyó entera</translation>
    </message>
    <message>
        <source>the image&apos;s SHA-256 is %1, not the expected %2</source>
        <translation>el SHA-256 de la imagen es %1, no el esperado %2</translation>
    </message>
    <message>
        <source>its medium cannot be read: %1</source>
        <translation>su soporte no se puede leer: %1</translation>
    </message>
    <message>
        <source>no memory to read the medium back</source>
        <translation>no hay memoria para releer el soporte</translation>
    </message>
    <message>
        <source>its medium cannot be read at byte %1: %2</source>
        <translation>su soporte no se puede leer en el byte %1: %2</translation>
    </message>
    <message>
        <source>its medium ends at byte %1, before the image&apos;s %2 bytes</source>
        <translation>su soporte termina en el byte %1, antes de los %2 bytes de la imagen</translation>
    </message>
    <message>
        <source>it does not hold the image: it differs within the 64 KiB from byte %1</source>
        <translation>no contiene la imagen: difiere en los 64 KiB a partir del byte %1</translation>
    </message>
</context>
<context>
    <name>ImageChecksum</name>
    <message>
        <source>The checksum file %1 cannot be read: %2</source>
        <translation>No se puede leer el archivo de suma de comprobación %1: %2</translation>
    </message>
    <message>
        <source>The checksum file %1 holds no SHA-256 checksum</source>
        <translation>El archivo de suma de comprobación %1 no contiene ninguna suma SHA-256</translation>
    </message>
    <message>
        <source>The checksum file %1 holds no checksum for %2</source>
        <translation>El archivo de suma de comprobación %1 no contiene ninguna suma para %2</translation>
    </message>
</context>
<context>
    <name>ImageReader</name>
    <message>
        <source>the job holds no image to read</source>
        <translation>el trabajo no tiene ninguna imagen que leer</translation>
    </message>
    <message>
        <source>it changed after the set listed it</source>
        <translation>cambió después de que el grupo lo listara</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <translation>cambió mientras se leía</translation>
    </message>
    <message>
        <source>it ended after %1 bytes, not %2</source>
        <translation>terminó tras %1 bytes, no %2</translation>
    </message>
    <message>
        <source>it holds more than the %1 bytes it was measured at</source>
        <translation>contiene más de los %1 bytes que se midieron</translation>
    </message>
</context>
<context>
    <name>ImageSource</name>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>no se puede abrir: %1</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>it is empty</source>
        <translation>está vacío</translation>
    </message>
    <message>
        <source>it is compressed more than once</source>
        <translation>está comprimido más de una vez</translation>
    </message>
    <message>
        <source>it is a compressed zip archive: only a zip file itself can hold an image</source>
        <translation>es un archivo zip comprimido: solo un archivo zip sin comprimir puede contener una imagen</translation>
    </message>
    <message>
        <source>it is a %1 archive, not an image</source>
        <translation>es un archivo %1, no una imagen</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>no se puede leer: %1</translation>
    </message>
    <message>
        <source>it is compressed with %1, which is not taken for images</source>
        <translation>está comprimido con %1, que no se acepta para imágenes</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>no contiene datos</translation>
    </message>
    <message>
        <source>it holds no data, or its data cannot be unpacked</source>
        <translation>no contiene datos, o sus datos no se pueden descomprimir</translation>
    </message>
    <message>
        <source>it is a zip archive that holds no file</source>
        <translation>es un archivo zip que no contiene ningún archivo</translation>
    </message>
    <message numerus="yes">
        <source>it is a zip archive that holds %n files, not one image</source>
        <translation>
            <numerusform>es un archivo zip que contiene %n archivo, no una imagen</numerusform>
            <numerusform>es un archivo zip que contiene %n archivos, no una imagen</numerusform>
        </translation>
    </message>
    <message>
        <source>the one entry of its zip archive is not a file</source>
        <translation>la única entrada de su archivo zip no es un archivo</translation>
    </message>
    <message>
        <source>its image in the zip archive is encrypted</source>
        <translation>su imagen dentro del archivo zip está cifrada</translation>
    </message>
    <message>
        <source>it is not open</source>
        <translation>no está abierto</translation>
    </message>
    <message>
        <source>the gzip data is cut short</source>
        <translation>los datos gzip están incompletos</translation>
    </message>
    <message>
        <source>the gzip data is damaged</source>
        <translation>los datos gzip están dañados</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>error desconocido</translation>
    </message>
</context>
<context>
    <name>IntegrityCheck</name>
    <message>
        <source>the pen is not present</source>
        <translation>el pendrive no está conectado</translation>
    </message>
    <message>
        <source>the check was stopped</source>
        <translation>la verificación se detuvo</translation>
    </message>
    <message>
        <source>%1 was not copied: %2</source>
        <translation>%1 no se copió: %2</translation>
    </message>
    <message>
        <source>the folder %1 is missing on the pen</source>
        <translation>falta la carpeta %1 en el pendrive</translation>
    </message>
    <message>
        <source>%1 is missing on the pen</source>
        <translation>falta %1 en el pendrive</translation>
    </message>
    <message>
        <source>%1 cannot be opened on the pen: %2</source>
        <translation>%1 no se puede abrir en el pendrive: %2</translation>
    </message>
    <message>
        <source>%1 on the pen is no file</source>
        <translation>%1 no es un archivo en el pendrive</translation>
    </message>
    <message>
        <source>%1 has %2 bytes on the pen instead of %3</source>
        <translation>%1 tiene %2 bytes en el pendrive en lugar de %3</translation>
    </message>
    <message>
        <source>%1 cannot be read on the pen: %2</source>
        <translation>%1 no se puede leer en el pendrive: %2</translation>
    </message>
    <message>
        <source>the source file %1 cannot be read</source>
        <translation>no se puede leer el archivo de origen %1</translation>
    </message>
    <message>
        <source>%1 differs from the source</source>
        <translation>%1 es distinto del origen</translation>
    </message>
    <message>
        <source>the copy of the set did not finish</source>
        <translation>la copia del grupo no terminó</translation>
    </message>
    <message>
        <source>the source file %1 could not be read whole</source>
        <translation>el archivo de origen %1 no se pudo leer entero</translation>
    </message>
    <message>
        <source>its copies cannot be read from the medium: %1</source>
        <translation>sus copias no se pueden leer del soporte: %1</translation>
    </message>
</context>
<context>
    <name>JobFile</name>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>No se puede leer el archivo %1.</translation>
    </message>
    <message>
        <source>The file %1 is not a Vexo job.</source>
        <translation>El archivo %1 no es un trabajo de Vexo.</translation>
    </message>
    <message>
        <source>The job asks for the autorun lock on pens formatted as FAT32; the lock needs NTFS.</source>
        <translation>El trabajo pide el bloqueo de autorun en pendrives formateados en FAT32; el bloqueo necesita NTFS.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written: %2</source>
        <translation>No se puede escribir el archivo %1: %2</translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation>No se puede escribir el archivo %1.</translation>
    </message>
    <message>
        <source>It takes true or false.</source>
        <translation>Admite true o false.</translation>
    </message>
    <message>
        <source>The key %1 holds &quot;%2&quot;. %3</source>
        <translation>La clave %1 contiene &quot;%2&quot;. %3</translation>
    </message>
    <message>
        <source>It takes one text, in double quotes when it holds a comma.</source>
        <translation>Admite un texto, entre comillas dobles si lleva una coma.</translation>
    </message>
    <message>
        <source>The number of copies is a whole number from 1 to %1.</source>
        <translation>El número de copias es un número entero de 1 a %1.</translation>
    </message>
    <message>
        <source>The number of USB ports is a whole number from 1 to %1: no more than the copies, and a pen needs a drive letter of its own.</source>
        <translation>El número de puertos USB es un número entero de 1 a %1: no más que las copias, y cada pendrive necesita su propia letra de unidad.</translation>
    </message>
    <message>
        <source>It takes a SHA-256: 64 hexadecimal digits.</source>
        <translation>Admite un SHA-256: 64 dígitos hexadecimales.</translation>
    </message>
    <message>
        <source>The job names both a source folder and a disk image; it takes one of them.</source>
        <translation>El trabajo indica a la vez una carpeta de origen y una imagen de disco; admite solo una de ellas.</translation>
    </message>
</context>
<context>
    <name>JobFileDialogs</name>
    <message>
        <source>Open Job</source>
        <translation>Abrir trabajo</translation>
    </message>
    <message>
        <source>Vexo job (*.vexojob)</source>
        <translation>Trabajo de Vexo (*.vexojob)</translation>
    </message>
    <message>
        <source>Save Job</source>
        <translation>Guardar trabajo</translation>
    </message>
    <message>
        <source>The job file %1 was not opened.</source>
        <translation>No se abrió el archivo de trabajo %1.</translation>
    </message>
    <message>
        <source>The job writes a disk image; it ignores %1, which do not apply to an image.</source>
        <translation>El trabajo escribe una imagen de disco; ignora %1, que no se aplican a una imagen.</translation>
    </message>
</context>
<context>
    <name>JobOptions</name>
    <message>
        <source>NTFS</source>
        <translation>NTFS</translation>
    </message>
    <message>
        <source>NTFS (not available here)</source>
        <translation>NTFS (no disponible aquí)</translation>
    </message>
</context>
<context>
    <name>JobRunner</name>
    <message>
        <source>cannot read the job file %1</source>
        <translation>no se puede leer el archivo de trabajo %1</translation>
    </message>
    <message>
        <source>%1 is not a job file</source>
        <translation>%1 no es un archivo de trabajo</translation>
    </message>
    <message>
        <source>Number of USB pens copied: %1 / %2</source>
        <translation>Pendrives USB copiados: %1 / %2</translation>
    </message>
    <message>
        <source>Number of failed USB pens: %1</source>
        <translation>Pendrives USB con errores: %1</translation>
    </message>
    <message>
        <source>Total time: %1</source>
        <translation>Tiempo total: %1</translation>
    </message>
    <message>
        <source>Average time per USB pen: %1</source>
        <translation>Tiempo medio por pendrive USB: %1</translation>
    </message>
    <message>
        <source>%1 of %2 pens copied, %3% done, %4</source>
        <translation>%1 de %2 pendrives copiados, %3 % hecho, %4</translation>
    </message>
    <message>
        <source>the job cannot run:
  %1</source>
        <translation>el trabajo no puede ejecutarse:
  %1</translation>
    </message>
    <message>
        <source>USB pens left incomplete: %1</source>
        <translation>Pendrives USB incompletos: %1</translation>
    </message>
    <message>
        <source>the job file %1 is refused:
  %2</source>
        <translation>se rechaza el archivo de trabajo %1:
  %2</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>no se puede escribir</translation>
    </message>
    <message>
        <source>The job writes a disk image; it ignores %1, which do not apply to an image.</source>
        <translation>El trabajo escribe una imagen de disco; ignora %1, que no se aplican a una imagen.</translation>
    </message>
</context>
<context>
    <name>JobValidator</name>
    <message numerus="yes">
        <source>The job asks for %n copies; it can make 1 to %1.</source>
        <translation>
            <numerusform>El trabajo pide %n copia; puede hacer de 1 a %1.</numerusform>
            <numerusform>El trabajo pide %n copias; puede hacer de 1 a %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The job uses %n USB port(s); it can use 1 to %1 (no more than the copies, and a pen needs a drive letter of its own).</source>
        <translation>
            <numerusform>El trabajo usa %n puerto USB; puede usar de 1 a %1 (no más que las copias, y cada pendrive necesita su propia letra de unidad).</numerusform>
            <numerusform>El trabajo usa %n puertos USB; puede usar de 1 a %1 (no más que las copias, y cada pendrive necesita su propia letra de unidad).</numerusform>
        </translation>
    </message>
    <message>
        <source>The label &quot;%1&quot; cannot be written: %2</source>
        <translation>No se puede escribir la etiqueta «%1»: %2</translation>
    </message>
    <message>
        <source>Pens cannot be formatted with %1 on this system.</source>
        <translation>Los pendrives no se pueden formatear en %1 en este sistema.</translation>
    </message>
    <message>
        <source>The protection against viruses needs the pens formatted with NTFS.</source>
        <translation>La protección antivirus necesita los pendrives formateados en NTFS.</translation>
    </message>
    <message>
        <source>The job names no source folder.</source>
        <translation>El trabajo no indica ninguna carpeta de origen.</translation>
    </message>
    <message>
        <source>The source folder %1 does not exist.</source>
        <translation>La carpeta de origen %1 no existe.</translation>
    </message>
    <message>
        <source>The source folder %1 cannot be read.</source>
        <translation>No se puede leer la carpeta de origen %1.</translation>
    </message>
    <message>
        <source>The source folder %1 is, or holds, the pens: the job would write into its own source.</source>
        <translation>La carpeta de origen %1 es, o contiene, los pendrives: el trabajo escribiría en su propio origen.</translation>
    </message>
    <message>
        <source>The source folder %1 holds no file.</source>
        <translation>La carpeta de origen %1 no contiene ningún archivo.</translation>
    </message>
    <message numerus="yes">
        <source>%n source file(s) cannot be read: %1</source>
        <translation>
            <numerusform>No se puede leer %n archivo del origen: %1</numerusform>
            <numerusform>No se pueden leer %n archivos del origen: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The protection against viruses locks the pen&apos;s autorun.inf, which only a label or the source brings: give the pens a label.</source>
        <translation>La protección antivirus bloquea el autorun.inf del pendrive, que solo una etiqueta o el origen aportan: dé una etiqueta a los pendrives.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message numerus="yes">
        <source>%n source entry(s) cannot be copied: %1</source>
        <translation>
            <numerusform>%n entrada del origen no se puede copiar: %1</numerusform>
            <numerusform>%n entradas del origen no se pueden copiar: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The source %1 is a file, not a folder.</source>
        <translation>El origen %1 es un archivo, no una carpeta.</translation>
    </message>
    <message>
        <source>The job names both a source folder and a disk image; it takes one of them.</source>
        <translation>El trabajo indica a la vez una carpeta de origen y una imagen de disco; admite solo una de ellas.</translation>
    </message>
    <message>
        <source>The disk image %1 does not exist.</source>
        <translation>La imagen de disco %1 no existe.</translation>
    </message>
    <message>
        <source>The disk image %1 is not a file.</source>
        <translation>La imagen de disco %1 no es un archivo.</translation>
    </message>
    <message>
        <source>The disk image %1 lies among the pens&apos; own files: the job would write into its own source.</source>
        <translation>La imagen de disco %1 está entre los archivos propios de los pendrives: el trabajo escribiría en su propio origen.</translation>
    </message>
    <message>
        <source>The disk image %1 cannot be used: %2</source>
        <translation>La imagen de disco %1 no se puede usar: %2</translation>
    </message>
</context>
<context>
    <name>LearnPortsDialog</name>
    <message>
        <source>Learn the USB ports</source>
        <translation>Aprender los puertos USB</translation>
    </message>
    <message>
        <source>Plug a USB pen into each port of the station in turn, from left to right. Each lamp of the window will then stand for one port, in this order.</source>
        <translation>Conecte un pendrive USB en cada puerto de la estación, uno tras otro, de izquierda a derecha. Cada luz de la ventana representará entonces un puerto, en este orden.</translation>
    </message>
    <message>
        <source>Done</source>
        <extracomment>The button that keeps the ports learned so far.</extracomment>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>The USB pen %1 does not tell its port (a virtual pen, or not on USB); it is ignored.</source>
        <extracomment>%1 is a drive letter.</extracomment>
        <translation>El pendrive USB %1 no indica su puerto (un pendrive virtual, o no está en USB); se ignora.</translation>
    </message>
    <message>
        <source>The USB pen %1 is in port %2, learned already.</source>
        <extracomment>%1 is a drive letter, %2 the number of a port already learned.</extracomment>
        <translation>El pendrive USB %1 está en el puerto %2, ya aprendido.</translation>
    </message>
    <message>
        <source>Port %1 learned with the USB pen %2.</source>
        <extracomment>%1 is the number of the port, %2 a drive letter.</extracomment>
        <translation>Puerto %1 aprendido con el pendrive USB %2.</translation>
    </message>
    <message>
        <source>Port %1:</source>
        <extracomment>Before the path of a learned port; %1 is its number from the left.</extracomment>
        <translation>Puerto %1:</translation>
    </message>
    <message>
        <source>name (optional)</source>
        <extracomment>Shown in an empty name field of a port.</extracomment>
        <translation>nombre (opcional)</translation>
    </message>
    <message>
        <source>Name of port %1</source>
        <translation>Nombre del puerto %1</translation>
    </message>
    <message>
        <source>Plug a USB pen into port %1.</source>
        <extracomment>%1 is the number of the port, counting from the left.</extracomment>
        <translation>Conecte un pendrive USB en el puerto %1.</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>Please insert more USB pens.</source>
        <translation>Conecte más pendrives USB.</translation>
    </message>
    <message>
        <source>Drive %1 is ejected.</source>
        <translation>La unidad %1 se ha expulsado.</translation>
    </message>
    <message>
        <source>Remove pens.</source>
        <comment>Title for System tray message</comment>
        <translation>Retire los pendrives.</translation>
    </message>
    <message>
        <source>Vexo job finished.</source>
        <comment>Title for System tray message</comment>
        <translation>El trabajo de Vexo ha terminado.</translation>
    </message>
    <message>
        <source>Vexo job finished.</source>
        <translation>El trabajo de Vexo ha terminado.</translation>
    </message>
    <message>
        <source>Process is aborted.</source>
        <translation>El proceso se ha interrumpido.</translation>
    </message>
    <message>
        <source>no pens are available</source>
        <translation>no hay pendrives disponibles</translation>
    </message>
    <message>
        <source>The job cannot start: %1.</source>
        <translation>El trabajo no puede empezar: %1.</translation>
    </message>
    <message>
        <source>Vexo needs more USB pens.</source>
        <comment>Title for System tray message</comment>
        <translation>Vexo necesita más pendrives USB.</translation>
    </message>
    <message>
        <source>Preparing the Vexo job...</source>
        <translation>Preparando el trabajo de Vexo...</translation>
    </message>
    <message>
        <source>the source folder %1 is gone or holds no file any more; no pen was touched</source>
        <translation>la carpeta de origen %1 ya no existe o ya no contiene archivos; no se ha tocado ningún pendrive</translation>
    </message>
    <message>
        <source>Drive %1 isn&apos;t ejected: %2. Remove it manually.</source>
        <translation>La unidad %1 no se ha expulsado: %2. Retírela a mano.</translation>
    </message>
    <message numerus="yes">
        <source>Please insert %n more USB pen(s).</source>
        <translation>
            <numerusform>Inserte %n pendrive USB más.</numerusform>
            <numerusform>Inserte %n pendrives USB más.</numerusform>
        </translation>
    </message>
    <message>
        <source>The USB pen %1 holds the source folder or the program; it is not used as a pen.</source>
        <translation>El pendrive USB %1 contiene la carpeta de origen o el programa; no se usa como pendrive.</translation>
    </message>
    <message>
        <source>the pen was removed</source>
        <translation>el pendrive se retiró</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The USB pen %1 left while its set was processed (%2); it counts as failed.</source>
        <translation>El pendrive USB %1 se retiró mientras se procesaba su grupo (%2); cuenta como fallido.</translation>
    </message>
    <message>
        <source>every pen of the set failed the same way (%1), so the cause is not the pens</source>
        <translation>todos los pendrives del grupo han fallado igual (%1), así que la causa no son los pendrives</translation>
    </message>
    <message numerus="yes">
        <source>Please remove the USB pens from all drives and insert %n more pen(s).</source>
        <translation>
            <numerusform>Retire los pendrives USB de todas las unidades e inserte %n pendrive más.</numerusform>
            <numerusform>Retire los pendrives USB de todas las unidades e inserte %n pendrives más.</numerusform>
        </translation>
    </message>
    <message>
        <source>The job stops: %1.</source>
        <translation>El trabajo se detiene: %1.</translation>
    </message>
    <message>
        <source>Vexo job stopped.</source>
        <comment>Title for System tray message</comment>
        <translation>Trabajo de Vexo detenido.</translation>
    </message>
    <message>
        <source>The link %1 is left out: %2</source>
        <translation>Se omite el enlace %1: %2</translation>
    </message>
    <message>
        <source>Vexo is copying onto USB pens</source>
        <translation>Vexo está copiando a pendrives USB</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Drive %1: %2</source>
        <translation>Unidad %1: %2</translation>
    </message>
    <message>
        <source>The source file %1 cannot be copied: %2.</source>
        <translation>No se puede copiar el archivo de origen %1: %2.</translation>
    </message>
    <message>
        <source>the source file %1 could not be copied</source>
        <translation>no se pudo copiar el archivo de origen %1</translation>
    </message>
    <message>
        <source>the source file %1 could not be copied; the source must stay readable and unchanged while the job runs</source>
        <translation>no se pudo copiar el archivo de origen %1; el origen debe poder leerse y no cambiar mientras dura el trabajo</translation>
    </message>
    <message>
        <source>the job was aborted</source>
        <translation>el trabajo se interrumpió</translation>
    </message>
    <message>
        <source>Drive %1 is unmounted; it can be taken out.</source>
        <translation>La unidad %1 se ha desmontado; ya se puede retirar.</translation>
    </message>
    <message>
        <source>Drive %1 stays mounted: %2.</source>
        <translation>La unidad %1 sigue montada: %2.</translation>
    </message>
    <message>
        <source>not enough disk space: a pen needs at least %1</source>
        <translation>falta capacidad: un pendrive necesita al menos %1</translation>
    </message>
    <message>
        <source>not enough free space: a pen needs at least %1 available</source>
        <translation>falta espacio libre: un pendrive necesita al menos %1 disponibles</translation>
    </message>
    <message>
        <source>%1 pens in a row were turned away the same way (%2)</source>
        <translation>%1 pendrives seguidos se rechazaron por la misma causa (%2)</translation>
    </message>
    <message>
        <source>Pen %1 failed (%2); it goes no further and is ejected.</source>
        <translation>El pendrive %1 ha fallado (%2); no sigue adelante y se expulsa.</translation>
    </message>
    <message>
        <source>The USB pen %1 cannot be used: %2.</source>
        <translation>El pendrive USB %1 no se puede usar: %2.</translation>
    </message>
    <message>
        <source>The USB pen %1 does not have enough disk space. It should have at least %2.</source>
        <translation>El pendrive USB %1 no tiene capacidad suficiente. Debería tener al menos %2.</translation>
    </message>
    <message>
        <source>The USB pen %1 does not have enough free space. It should have at least %2 available.</source>
        <translation>El pendrive USB %1 no tiene suficiente espacio libre. Debería tener al menos %2 disponibles.</translation>
    </message>
    <message>
        <source>The USB pen %1 is in port %2, which is not one of the job&apos;s ports; it waits.</source>
        <extracomment>%1 is the pen&apos;s drive letter, %2 the name the operator gave the USB port (or its path).</extracomment>
        <translation>El pendrive USB %1 está en el puerto %2, que no es uno de los puertos del trabajo; espera.</translation>
    </message>
    <message>
        <source>Each port runs on its own: a pen starts as soon as it is plugged into a free port.</source>
        <translation>Cada puerto trabaja por separado: un pendrive empieza en cuanto se conecta a un puerto libre.</translation>
    </message>
    <message>
        <source>The source (%1) is larger than the memory free for the file cache (%2): a pen that starts on its own reads the source from its disk again.</source>
        <translation>El origen (%1) es mayor que la memoria libre para la caché de archivos (%2): un pendrive que empieza por separado vuelve a leer el origen de su disco.</translation>
    </message>
    <message>
        <source>The USB pen %1 waits: faster ports make the last copies sooner.</source>
        <translation>El pendrive USB %1 espera: los puertos más rápidos hacen antes las últimas copias.</translation>
    </message>
    <message>
        <source>The disk image %1 is written over each whole pen and read back from it.</source>
        <translation>La imagen de disco %1 se escribe sobre cada pendrive entero y se relee desde él.</translation>
    </message>
    <message>
        <source>The image must have the SHA-256 %1.</source>
        <translation>La imagen debe tener el SHA-256 %1.</translation>
    </message>
    <message>
        <source>Measuring the image: %1 %</source>
        <translation>Midiendo la imagen: %1 %</translation>
    </message>
    <message>
        <source>it holds no data</source>
        <translation>no contiene datos</translation>
    </message>
    <message>
        <source>the disk image %1 cannot be used: %2; no pen was touched</source>
        <translation>la imagen de disco %1 no se puede usar: %2; no se tocó ningún pendrive</translation>
    </message>
    <message>
        <source>it is gone or cannot be read</source>
        <translation>ya no está o no se puede leer</translation>
    </message>
    <message>
        <source>The USB pen %1 is smaller than the image. It should have at least %2.</source>
        <translation>El pendrive USB %1 es más pequeño que la imagen. Debería tener al menos %2.</translation>
    </message>
    <message>
        <source>the disk image %1 has the SHA-256 %2, not the expected %3; no pen of it counts</source>
        <translation>la imagen de disco %1 tiene el SHA-256 %2, no el esperado %3; ningún pendrive con ella cuenta</translation>
    </message>
</context>
<context>
    <name>NtfsSerial</name>
    <message>
        <source>the volume ends early</source>
        <translation>el volumen termina antes de tiempo</translation>
    </message>
    <message>
        <source>the volume holds no NTFS file system</source>
        <translation>el volumen no contiene un sistema de archivos NTFS</translation>
    </message>
</context>
<context>
    <name>OperationTable</name>
    <message>
        <source>formatting</source>
        <translation>formateo</translation>
    </message>
    <message>
        <source>Starting the formatting process for drive %1.</source>
        <translation>Empezando el formateo de la unidad %1.</translation>
    </message>
    <message>
        <source>Formatting process finished successfully for drive %1.</source>
        <translation>El formateo ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Formatting process failed for drive %1</source>
        <translation>El formateo ha fallado en la unidad %1</translation>
    </message>
    <message>
        <source>labelling</source>
        <translation>etiquetado</translation>
    </message>
    <message>
        <source>Setting the label (%2) of USB pen drive %1.</source>
        <translation>Asignando la etiqueta (%2) al pendrive USB %1.</translation>
    </message>
    <message>
        <source>Labelling process finished successfully for drive %1.</source>
        <translation>El etiquetado ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Labelling process failed for drive %1</source>
        <translation>El etiquetado ha fallado en la unidad %1</translation>
    </message>
    <message>
        <source>copying</source>
        <translation>copia</translation>
    </message>
    <message>
        <source>Starting the copying process for drive %1.</source>
        <translation>Empezando la copia en la unidad %1.</translation>
    </message>
    <message>
        <source>Copy process finished successfully for drive %1.</source>
        <translation>La copia ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Copy process failed for drive %1</source>
        <translation>La copia ha fallado en la unidad %1</translation>
    </message>
    <message>
        <source>virus protection</source>
        <translation>protección antivirus</translation>
    </message>
    <message>
        <source>Starting the virus protection process for drive %1.</source>
        <translation>Empezando la protección antivirus de la unidad %1.</translation>
    </message>
    <message>
        <source>Virus protection process finished successfully for drive %1.</source>
        <translation>La protección antivirus ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Virus protection process failed for drive %1</source>
        <translation>La protección antivirus ha fallado en la unidad %1</translation>
    </message>
    <message>
        <source>integrity check</source>
        <translation>comprobación de integridad</translation>
    </message>
    <message>
        <source>Starting the integrity check for drive %1.</source>
        <translation>Empezando la comprobación de integridad de la unidad %1.</translation>
    </message>
    <message>
        <source>Integrity check finished successfully for drive %1.</source>
        <translation>La comprobación de integridad ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Integrity check failed for drive %1</source>
        <translation>La comprobación de integridad ha fallado en la unidad %1</translation>
    </message>
    <message>
        <source>eject</source>
        <translation>expulsión</translation>
    </message>
    <message>
        <source>Starting the eject process for drive %1.</source>
        <translation>Empezando la expulsión de la unidad %1.</translation>
    </message>
    <message>
        <source>Drive %1 is ejected.</source>
        <translation>La unidad %1 se ha expulsado.</translation>
    </message>
    <message>
        <source>Drive %1 isn&apos;t ejected</source>
        <translation>La unidad %1 no se ha expulsado</translation>
    </message>
</context>
<context>
    <name>PenCopier</name>
    <message>
        <source>Pens: %1</source>
        <translation>Pendrives: %1</translation>
    </message>
    <message>
        <source>No pens are available.</source>
        <translation>No hay pendrives disponibles.</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Interrumpir</translation>
    </message>
    <message>
        <source>Force</source>
        <translation>Forzar</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>A job is running: abort it and quit?</source>
        <translation>Hay un trabajo en curso: ¿interrumpirlo y salir?</translation>
    </message>
    <message>
        <source>Are you sure you want to abort the job?</source>
        <translation>¿Seguro que desea interrumpir el trabajo?</translation>
    </message>
    <message numerus="yes">
        <source>The USB pen(s) %1 will be left incomplete.</source>
        <translation>
            <numerusform>El pendrive USB %1 quedará incompleto.</numerusform>
            <numerusform>Los pendrives USB %1 quedarán incompletos.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Only %Ln USB pen(s) plugged in.
Go on with them?</source>
        <translation>
            <numerusform>Solo hay %Ln pendrive USB conectado.
¿Seguir con él?</numerusform>
            <numerusform>Solo hay %Ln pendrives USB conectados.
¿Seguir con ellos?</numerusform>
        </translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>New job</source>
        <translation>Nuevo trabajo</translation>
    </message>
    <message>
        <source>Throw away the settings of this job and start a new one?</source>
        <translation>¿Descartar la configuración de este trabajo y empezar uno nuevo?</translation>
    </message>
    <message>
        <source>The ports can be learned when no job is running.</source>
        <translation>Los puertos se pueden aprender cuando no hay ningún trabajo en curso.</translation>
    </message>
</context>
<context>
    <name>PenCopierClass</name>
    <message>
        <source>Start Vexo</source>
        <translation>Iniciar Vexo</translation>
    </message>
    <message>
        <source>Click to start Vexo %1</source>
        <translation>Haga clic para iniciar Vexo %1</translation>
    </message>
    <message>
        <source>Start Vexo %1</source>
        <translation>Iniciar Vexo %1</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revisión</translation>
    </message>
    <message>
        <source>Vexo Copy</source>
        <translation>Copia Vexo</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>See if everything went smoothly.</source>
        <translation>Compruebe que todo ha ido bien.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Space required for each USB pen.</source>
        <translation>Espacio necesario para cada pendrive USB.</translation>
    </message>
    <message>
        <source>Pens</source>
        <translation>Pendrives</translation>
    </message>
    <message>
        <source>USB Pen settings.</source>
        <translation>Configuración de los pendrives USB.</translation>
    </message>
    <message>
        <source>Integrity check</source>
        <translation>Integridad</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formatear</translation>
    </message>
    <message>
        <source>Click to format the USB pens using the FAT32 file system.</source>
        <translation>Haga clic para formatear los pendrives USB con el sistema de archivos FAT32.</translation>
    </message>
    <message>
        <source>Duplication</source>
        <translation>Duplicación</translation>
    </message>
    <message>
        <source>Settings for copying the USB pens.</source>
        <translation>Configuración de la copia de los pendrives USB.</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Siguiente paso</translation>
    </message>
    <message>
        <source>Click to go to review.</source>
        <translation>Haga clic para pasar a la revisión.</translation>
    </message>
    <message>
        <source>Review settings</source>
        <translation>Revisar la configuración</translation>
    </message>
    <message>
        <source>Source files</source>
        <translation>Archivos de origen</translation>
    </message>
    <message>
        <source>Source path: %1</source>
        <translation>Carpeta de origen: %1</translation>
    </message>
    <message>
        <source>Total size: %1</source>
        <translation>Tamaño total: %1</translation>
    </message>
    <message>
        <source>USB Pen Settings</source>
        <translation>Configuración de los pendrives USB</translation>
    </message>
    <message>
        <source>Label: %1</source>
        <translation>Etiqueta: %1</translation>
    </message>
    <message>
        <source>Integrity check: %1</source>
        <translation>Comprobación de integridad: %1</translation>
    </message>
    <message>
        <source>Format: %1</source>
        <translation>Formato: %1</translation>
    </message>
    <message>
        <source>Copies: %1</source>
        <translation>Copias: %1</translation>
    </message>
    <message>
        <source>USB ports: %1</source>
        <translation>Puertos USB: %1</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Elapsed time: %1</source>
        <translation>Tiempo transcurrido: %1</translation>
    </message>
    <message>
        <source>Number of USB pens copied: %1 / %2</source>
        <translation>Pendrives USB copiados: %1 / %2</translation>
    </message>
    <message>
        <source>Number of failed USB pens: %1</source>
        <translation>Pendrives USB con errores: %1</translation>
    </message>
    <message>
        <source>Average time per USB pen: %1</source>
        <translation>Tiempo medio por pendrive USB: %1</translation>
    </message>
    <message>
        <source>Total time: %1</source>
        <translation>Tiempo total: %1</translation>
    </message>
    <message>
        <source>New job</source>
        <translation>Nuevo trabajo</translation>
    </message>
    <message>
        <source>Click to start a new Vexo job.</source>
        <translation>Haga clic para empezar un nuevo trabajo de Vexo.</translation>
    </message>
    <message>
        <source>Start a new Vexo job</source>
        <translation>Empezar un nuevo trabajo de Vexo</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Click to close Vexo.</source>
        <translation>Haga clic para cerrar Vexo.</translation>
    </message>
    <message>
        <source>Close Vexo</source>
        <translation>Cerrar Vexo</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Abrir...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Show &amp;first page</source>
        <translation>Mostrar la &amp;primera página</translation>
    </message>
    <message>
        <source>Autorun lock: %1</source>
        <translation>Bloqueo de autorun: %1</translation>
    </message>
    <message>
        <source>USB pens left incomplete: %1</source>
        <translation>Pendrives USB incompletos: %1</translation>
    </message>
    <message>
        <source>Choose the folder to copy to the USB pens and how to copy it.</source>
        <translation>Elija la carpeta que desea copiar en los pendrives USB y cómo copiarla.</translation>
    </message>
    <message>
        <source>Review all settings before copying to the USB pens.</source>
        <translation>Revise toda la configuración antes de copiar en los pendrives USB.</translation>
    </message>
    <message>
        <source>Copying the files to the USB pens: you only plug and unplug the pens.</source>
        <translation>Copia de los archivos en los pendrives USB: usted solo conecta y desconecta los pendrives.</translation>
    </message>
    <message>
        <source>Vexo&apos;s steps, one page each.</source>
        <translation>Los pasos de Vexo, una página cada uno.</translation>
    </message>
    <message>
        <source>The source folder with the files to copy to the USB pens.</source>
        <translation>La carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>Click to choose the source folder with the files to copy to the USB pens.</source>
        <translation>Haga clic para elegir la carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>Space required on each USB pen: %1</source>
        <translation>Espacio necesario en cada pendrive USB: %1</translation>
    </message>
    <message>
        <source>Click to check the files copied to the USB pens.</source>
        <translation>Haga clic para comprobar los archivos copiados en los pendrives USB.</translation>
    </message>
    <message>
        <source>Click to check that each file copied is there with its size.</source>
        <translation>Haga clic para comprobar que cada archivo copiado está y tiene su tamaño.</translation>
    </message>
    <message>
        <source>Click to compare the MD5 digest of each file copied with the source.</source>
        <translation>Haga clic para comparar el resumen MD5 de cada archivo copiado con el del origen.</translation>
    </message>
    <message>
        <source>Click to format the USB pens before copying.</source>
        <translation>Haga clic para formatear los pendrives USB antes de copiar.</translation>
    </message>
    <message>
        <source>Autorun Lock</source>
        <translation>Bloqueo de autorun</translation>
    </message>
    <message>
        <source>Locks autorun.inf on every pen so that a virus cannot rewrite it. Needs the pens formatted as NTFS.</source>
        <translation>Bloquea autorun.inf en cada pendrive para que ningún virus pueda reescribirlo. Requiere formatear los pendrives en NTFS.</translation>
    </message>
    <message>
        <source>Number of &amp;copies</source>
        <translation>Número de &amp;copias</translation>
    </message>
    <message>
        <source>How many copies of this folder to make, from 1 to 99. You need this many USB pens.</source>
        <translation>Cuántas copias de esta carpeta hacer, de 1 a 99. Necesita tantos pendrives USB.</translation>
    </message>
    <message>
        <source>USB &amp;ports</source>
        <translation>&amp;Puertos USB</translation>
    </message>
    <message>
        <source>How many USB ports are used at the same time, from 1 to the number of copies.</source>
        <translation>Cuántos puertos USB se usan a la vez, de 1 al número de copias.</translation>
    </message>
    <message>
        <source>Click to start copying the USB pens.</source>
        <translation>Haga clic para empezar a copiar los pendrives USB.</translation>
    </message>
    <message>
        <source>Start copying the USB pens</source>
        <translation>Empezar a copiar los pendrives USB</translation>
    </message>
    <message>
        <source>Log of the job.</source>
        <translation>Registro del trabajo.</translation>
    </message>
    <message>
        <source>Progress of the current set of pens.</source>
        <translation>Progreso del grupo de pendrives actual.</translation>
    </message>
    <message>
        <source>Overall %1/%2</source>
        <translation>Total %1/%2</translation>
    </message>
    <message>
        <source>Progress of the whole job.</source>
        <translation>Progreso de todo el trabajo.</translation>
    </message>
    <message>
        <source>Abort the job.</source>
        <translation>Interrumpir el trabajo.</translation>
    </message>
    <message>
        <source>Stop the job now</source>
        <translation>Detener el trabajo ahora</translation>
    </message>
    <message>
        <source>Go on with the pens plugged in now.</source>
        <translation>Seguir con los pendrives conectados ahora.</translation>
    </message>
    <message>
        <source>Go on with fewer pens</source>
        <translation>Seguir con menos pendrives</translation>
    </message>
    <message>
        <source>Click to show the job&apos;s log.</source>
        <translation>Haga clic para ver el registro del trabajo.</translation>
    </message>
    <message>
        <source>The job&apos;s log.</source>
        <translation>El registro del trabajo.</translation>
    </message>
    <message>
        <source>Repeat job</source>
        <translation>Repetir el trabajo</translation>
    </message>
    <message>
        <source>Click to run this Vexo job again with the same settings.</source>
        <translation>Haga clic para repetir este trabajo de Vexo con la misma configuración.</translation>
    </message>
    <message>
        <source>Run this Vexo job again</source>
        <translation>Repetir este trabajo de Vexo</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Idioma</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opciones</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>&amp;About Vexo</source>
        <translation>&amp;Acerca de Vexo</translation>
    </message>
    <message>
        <source>Allow setting the &amp;USB ports</source>
        <translation>Permitir elegir los puertos &amp;USB</translation>
    </message>
    <message>
        <source>&amp;Abort</source>
        <comment>The marked letter is the button&apos;s key with Alt; no menu title may use it.</comment>
        <translation>I&amp;nterrumpir</translation>
    </message>
    <message>
        <source>Fo&amp;rce</source>
        <comment>The marked letter is the button&apos;s key with Alt; no menu title may use it.</comment>
        <translation>&amp;Forzar</translation>
    </message>
    <message>
        <source>&amp;Learn ports…</source>
        <translation>&amp;Aprender puertos…</translation>
    </message>
    <message>
        <source>&amp;Each port on its own</source>
        <translation>Cada puerto por &amp;separado</translation>
    </message>
    <message>
        <source>A pen starts as soon as it is plugged into a free port, and its port takes the next pen when it is done: nobody waits for a whole set of pens.</source>
        <translation>Un pendrive empieza en cuanto se conecta a un puerto libre, y al terminar su puerto recibe el siguiente pendrive: nadie espera a un conjunto completo de pendrives.</translation>
    </message>
    <message>
        <source>A &amp;folder</source>
        <translation>Una &amp;carpeta</translation>
    </message>
    <message>
        <source>Copy the files of a folder onto each pen&apos;s file system.</source>
        <translation>Copiar los archivos de una carpeta en el sistema de archivos de cada pendrive.</translation>
    </message>
    <message>
        <source>A disk &amp;image</source>
        <translation>Una &amp;imagen de disco</translation>
    </message>
    <message>
        <source>Write a disk image (.img, .iso, or packed as .gz, .xz, .zst, .bz2 or .zip) over each pen&apos;s whole medium, for bootable pens.</source>
        <translation>Escribir una imagen de disco (.img, .iso, o empaquetada como .gz, .xz, .zst, .bz2 o .zip) sobre todo el soporte de cada pendrive, para pendrives de arranque.</translation>
    </message>
</context>
<context>
    <name>PenLock</name>
    <message>
        <source>cannot open the pen lock %1: %2</source>
        <translation>no se puede abrir el bloqueo de pendrives %1: %2</translation>
    </message>
    <message>
        <source>another Vexo is running a job on these pens (lock %1)</source>
        <translation>otro Vexo está haciendo un trabajo en estos pendrives (bloqueo %1)</translation>
    </message>
    <message>
        <source>another Vexo (process %1) is running a job on these pens (lock %2)</source>
        <translation>otro Vexo (proceso %1) está haciendo un trabajo en estos pendrives (bloqueo %2)</translation>
    </message>
    <message>
        <source>cannot lock the pens through %1: %2</source>
        <translation>no se pueden bloquear los pendrives mediante %1: %2</translation>
    </message>
    <message>
        <source>cannot write the pen lock %1: %2</source>
        <translation>no se puede escribir el bloqueo de pendrives %1: %2</translation>
    </message>
</context>
<context>
    <name>PenModel</name>
    <message>
        <source>Free USB port</source>
        <extracomment>Spoken name of a grey lamp, a port with no pen.</extracomment>
        <translation>Puerto USB libre</translation>
    </message>
    <message>
        <source>plugged in</source>
        <extracomment>What a red lamp says: a pen plugged in, in no set.</extracomment>
        <translation>conectado</translation>
    </message>
    <message>
        <source>done — remove</source>
        <extracomment>What a green lamp says: the pen is copied, checked and ejected.</extracomment>
        <translation>terminado — retírelo</translation>
    </message>
    <message>
        <source>used — remove</source>
        <extracomment>What a grey lamp with a letter says: a pen left by an aborted job.</extracomment>
        <translation>usado — retírelo</translation>
    </message>
    <message>
        <source>failed</source>
        <extracomment>What a crossed-out lamp says; %1 is why the pen failed.</extracomment>
        <translation>falló</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>falló: %1</translation>
    </message>
    <message>
        <source>free</source>
        <extracomment>What a grey lamp says: a port with no pen.</extracomment>
        <translation>libre</translation>
    </message>
    <message>
        <source>formatting</source>
        <translation>formateando</translation>
    </message>
    <message>
        <source>labelling</source>
        <translation>etiquetando</translation>
    </message>
    <message>
        <source>copying</source>
        <extracomment>%1 is how much of the copy is written, in per cent.</extracomment>
        <translation>copiando</translation>
    </message>
    <message>
        <source>copying %1 %</source>
        <translation>copiando %1 %</translation>
    </message>
    <message>
        <source>protecting</source>
        <translation>protegiendo</translation>
    </message>
    <message>
        <source>checking</source>
        <extracomment>%1 is how much of the copy is checked, in per cent.</extracomment>
        <translation>verificando</translation>
    </message>
    <message>
        <source>checking %1 %</source>
        <translation>verificando %1 %</translation>
    </message>
    <message>
        <source>ejecting</source>
        <translation>expulsando</translation>
    </message>
    <message>
        <source>being copied</source>
        <extracomment>What a yellow lamp says: the pen is in the set being processed.</extracomment>
        <translation>copiándose</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <extracomment>The words under a lamp: %1 is the pen&apos;s drive letter, %2 what it is doing.</extracomment>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>USB pen %1: %2</source>
        <extracomment>Spoken name and tool tip of a lamp: %1 is the pen&apos;s drive letter, %2 what it is doing.</extracomment>
        <translation>Pendrive USB %1: %2</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <comment>free port</comment>
        <extracomment>The words under a grey lamp of a named port: %1 is the port&apos;s name, %2 says it is free.</extracomment>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>%1 · %2 · %3</source>
        <extracomment>The words under a lamp of a named port: %1 is the port&apos;s name, %2 the pen&apos;s drive letter, %3 what it is doing.</extracomment>
        <translation>%1 · %2 · %3</translation>
    </message>
    <message>
        <source>Free USB port %1</source>
        <extracomment>Spoken name of a grey lamp of a named port; %1 is the port&apos;s name.</extracomment>
        <translation>Puerto USB libre %1</translation>
    </message>
    <message>
        <source>USB pen %2 in port %1: %3</source>
        <extracomment>Spoken name and tool tip of a lamp of a named port: %1 is the port&apos;s name, %2 the pen&apos;s drive letter, %3 what it is doing.</extracomment>
        <translation>Pendrive USB %2 en el puerto %1: %3</translation>
    </message>
</context>
<context>
    <name>PenPath</name>
    <message>
        <source>the path %1 holds an empty name</source>
        <translation>la ruta %1 contiene un nombre vacío</translation>
    </message>
    <message>
        <source>the path %1 holds the name &quot;%2&quot;, which would leave its folder</source>
        <translation>la ruta %1 contiene el nombre «%2», que saldría de su carpeta</translation>
    </message>
    <message>
        <source>the pen is not present</source>
        <translation>el pendrive no está conectado</translation>
    </message>
    <message>
        <source>the path %1 leads outside the pen</source>
        <translation>la ruta %1 sale del pendrive</translation>
    </message>
</context>
<context>
    <name>PenReport</name>
    <message>
        <source>Pen</source>
        <translation>Pendrive</translation>
    </message>
    <message>
        <source>Device or folder</source>
        <translation>Dispositivo o carpeta</translation>
    </message>
    <message>
        <source>Size (bytes)</source>
        <translation>Tamaño (bytes)</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Tiempo</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Verificación</translation>
    </message>
    <message>
        <source>copied</source>
        <translation>copiado</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>falló</translation>
    </message>
    <message>
        <source>incomplete</source>
        <translation>incompleto</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>correcta</translation>
    </message>
    <message>
        <source>not asked</source>
        <translation>no pedida</translation>
    </message>
    <message>
        <source>turned away</source>
        <translation>rechazado</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Puerto</translation>
    </message>
</context>
<context>
    <name>Platform::DriveBackend</name>
    <message>
        <source>the pen is not present</source>
        <translation>el pendrive no está conectado</translation>
    </message>
    <message>
        <source>these pens are plugged by hand</source>
        <translation>estos pendrives se conectan a mano</translation>
    </message>
    <message>
        <source>the pen was removed</source>
        <translation>el pendrive se retiró</translation>
    </message>
    <message>
        <source>another pen took its place</source>
        <translation>otro pendrive ocupó su lugar</translation>
    </message>
    <message>
        <source>the pen&apos;s folder is now a link</source>
        <translation>la carpeta del pendrive es ahora un enlace</translation>
    </message>
    <message>
        <source>these pens cannot be written whole</source>
        <translation>estos pendrives no se pueden escribir enteros</translation>
    </message>
</context>
<context>
    <name>Platform::LinuxDrives</name>
    <message>
        <source>real pens: no system bus (%1)</source>
        <translation>pendrives reales: no hay bus del sistema (%1)</translation>
    </message>
    <message>
        <source>real pens: the UDisks2 service does not answer on the system bus (%1)</source>
        <translation>pendrives reales: el servicio UDisks2 no responde en el bus del sistema (%1)</translation>
    </message>
    <message>
        <source>the pen is not present</source>
        <translation>el pendrive no está conectado</translation>
    </message>
    <message>
        <source>it has no file system that Linux can mount; format it first</source>
        <translation>no tiene ningún sistema de archivos que Linux pueda montar; formatéelo primero</translation>
    </message>
    <message>
        <source>cannot mount: %1</source>
        <translation>no se puede montar: %1</translation>
    </message>
    <message>
        <source>pen %1 (%2) was removed</source>
        <translation>el pendrive %1 (%2) se retiró</translation>
    </message>
    <message>
        <source>pen %1: cannot unmount %2: %3</source>
        <translation>pendrive %1: no se puede desmontar %2: %3</translation>
    </message>
    <message>
        <source>pen %1 is not present</source>
        <translation>el pendrive %1 no está conectado</translation>
    </message>
    <message>
        <source>pen %1: %2</source>
        <translation>pendrive %1: %2</translation>
    </message>
    <message>
        <source>pen %1 (%2): format as %3 failed: %4</source>
        <translation>pendrive %1 (%2): falló el formateo en %3: %4</translation>
    </message>
    <message>
        <source>pen %1 (%2): the label cannot be set: %3</source>
        <translation>pendrive %1 (%2): no se puede asignar la etiqueta: %3</translation>
    </message>
    <message>
        <source>pen %1: flushing %2 failed: %3</source>
        <translation>pendrive %1: falló la sincronización de %2: %3</translation>
    </message>
    <message>
        <source>pen %1 (%2): unmounted but not ejected: %3</source>
        <translation>pendrive %1 (%2): desmontado pero no expulsado: %3</translation>
    </message>
    <message>
        <source>pen %1: &quot;%2&quot; is not a file on it</source>
        <translation>pendrive %1: «%2» no es un archivo de este pendrive</translation>
    </message>
    <message>
        <source>pen %1 (%2): &quot;%3&quot; cannot be locked: only NTFS keeps a lock, and this pen is %4</source>
        <translation>pendrive %1 (%2): no se puede bloquear «%3»: solo NTFS conserva un bloqueo, y el sistema de archivos de este pendrive es: %4</translation>
    </message>
    <message>
        <source>without a file system</source>
        <translation>ninguno</translation>
    </message>
    <message>
        <source>pen %1 (%2): %3</source>
        <translation>pendrive %1 (%2): %3</translation>
    </message>
    <message>
        <source>pen %1 (%2): the device cannot be opened: %3</source>
        <translation>pendrive %1 (%2): no se puede abrir el dispositivo: %3</translation>
    </message>
    <message>
        <source>no descriptor came back</source>
        <translation>no se recibió ningún descriptor</translation>
    </message>
    <message>
        <source>pen %1 (%2): the new volume cannot get a serial number of its own: %3</source>
        <translation>pendrive %1 (%2): el nuevo volumen no puede recibir un número de serie propio: %3</translation>
    </message>
    <message>
        <source>Real USB pens</source>
        <translation>Pendrives USB reales</translation>
    </message>
    <message>
        <source>, USB disks</source>
        <translation>, discos USB</translation>
    </message>
    <message>
        <source>, loop devices</source>
        <translation>, dispositivos loop</translation>
    </message>
    <message>
        <source>the UDisks2 service does not answer: %1</source>
        <translation>el servicio UDisks2 no responde: %1</translation>
    </message>
    <message>
        <source>pen %1 (%2): its new partition table cannot be read: %3</source>
        <translation>pendrive %1 (%2): no se puede leer su nueva tabla de particiones: %3</translation>
    </message>
    <message>
        <source>pen %1 (%2): the system did not show its new partitions within %3 seconds</source>
        <translation>pendrive %1 (%2): el sistema no mostró sus nuevas particiones en %3 segundos</translation>
    </message>
</context>
<context>
    <name>Platform::VirtualDrives</name>
    <message>
        <source>virtual pens folder &quot;%1&quot; does not exist</source>
        <translation>la carpeta de pendrives virtuales «%1» no existe</translation>
    </message>
    <message>
        <source>virtual pens folder &quot;%1&quot; cannot be read and written</source>
        <translation>no se puede leer ni escribir en la carpeta de pendrives virtuales «%1»</translation>
    </message>
    <message>
        <source>virtual pens folder &quot;%1&quot;: cannot make its metadata folder &quot;%2&quot;</source>
        <translation>carpeta de pendrives virtuales «%1»: no se puede crear su carpeta de metadatos «%2»</translation>
    </message>
    <message>
        <source>pen %1: cannot write &quot;%2&quot;</source>
        <translation>pendrive %1: no se puede escribir «%2»</translation>
    </message>
    <message>
        <source>pen %1 is not present</source>
        <translation>el pendrive %1 no está conectado</translation>
    </message>
    <message>
        <source>pen %1: cannot remove &quot;%2&quot;</source>
        <translation>pendrive %1: no se puede borrar «%2»</translation>
    </message>
    <message>
        <source>pen %1: cannot make &quot;%2&quot;</source>
        <translation>pendrive %1: no se puede crear «%2»</translation>
    </message>
    <message>
        <source>pen %1: cannot move it to &quot;%2&quot;: %3</source>
        <translation>pendrive %1: no se puede mover a «%2»: %3</translation>
    </message>
    <message>
        <source>pen %1: &quot;%2&quot; is not a file on it</source>
        <translation>pendrive %1: «%2» no es un archivo de este pendrive</translation>
    </message>
    <message>
        <source>pen %1: cannot make &quot;%2&quot; read-only</source>
        <translation>pendrive %1: no se puede hacer «%2» de solo lectura</translation>
    </message>
    <message>
        <source>cannot plug pen %1 in &quot;%2&quot;</source>
        <translation>no se puede conectar el pendrive %1 en «%2»</translation>
    </message>
    <message>
        <source>its folder %1 is a link; a virtual pen is a folder of its own</source>
        <translation>su carpeta %1 es un enlace; un pendrive virtual es una carpeta propia</translation>
    </message>
    <message>
        <source>not hot-pluggable (its settings say so)</source>
        <translation>no es extraíble en caliente (así lo dice su configuración)</translation>
    </message>
    <message>
        <source>no folder %1</source>
        <translation>no hay carpeta %1</translation>
    </message>
    <message>
        <source>no such pen</source>
        <translation>no existe ese pendrive</translation>
    </message>
    <message>
        <source>pen %1: %2</source>
        <translation>pendrive %1: %2</translation>
    </message>
    <message>
        <source>virtual pens in %1</source>
        <translation>pendrives virtuales en %1</translation>
    </message>
    <message>
        <source>pen %1: cannot make its medium &quot;%2&quot;: %3</source>
        <translation>pendrive %1: no se puede crear su soporte &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>pen %1: its medium &quot;%2&quot; is a link</source>
        <translation>pendrive %1: su soporte &quot;%2&quot; es un enlace</translation>
    </message>
    <message>
        <source>pen %1: cannot open its medium &quot;%2&quot;: %3</source>
        <translation>pendrive %1: no se puede abrir su soporte &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>pen %1: its medium &quot;%2&quot; is not a file</source>
        <translation>pendrive %1: su soporte &quot;%2&quot; no es un archivo</translation>
    </message>
    <message>
        <source>pen %1: cannot size its medium &quot;%2&quot;: %3</source>
        <translation>pendrive %1: no se puede ajustar el tamaño de su soporte &quot;%2&quot;: %3</translation>
    </message>
</context>
<context>
    <name>ProcessReport</name>
    <message>
        <source>Unavailable</source>
        <translation>No disponible</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>En curso</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Con error</translation>
    </message>
    <message>
        <source>Successful</source>
        <translation>Correcto</translation>
    </message>
</context>
<context>
    <name>ReviewTexts</name>
    <message>
        <source>Undefined</source>
        <translation>Sin definir</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>WARNING: Format ERASES the USB pens. Everything on every pen of this job is deleted for good before the copy. Plug in only pens whose files may be lost.</source>
        <translation>ATENCIÓN: el formateo BORRA los pendrives USB. Todo lo que hay en cada pendrive de este trabajo se borra para siempre antes de la copia. Conecte solo pendrives cuyos archivos se puedan perder.</translation>
    </message>
    <message>
        <source>%1, each on its own</source>
        <translation>%1, cada uno por separado</translation>
    </message>
    <message>
        <source>measured when the job starts</source>
        <translation>se mide al empezar el trabajo</translation>
    </message>
    <message>
        <source>the image&apos;s own</source>
        <translation>el de la imagen</translation>
    </message>
    <message>
        <source>each pen read back and compared</source>
        <translation>cada pendrive se relee y se compara</translation>
    </message>
    <message>
        <source>each pen read back and compared; the image must have the SHA-256 %1</source>
        <translation>cada pendrive se relee y se compara; la imagen debe tener el SHA-256 %1</translation>
    </message>
    <message>
        <source>No: the image is written over the whole pen</source>
        <translation>No: la imagen se escribe sobre todo el pendrive</translation>
    </message>
    <message>
        <source>WARNING: The image is written over the whole USB pen. Everything on every pen of this job is deleted for good. Plug in only pens whose files may be lost.</source>
        <translation>AVISO: La imagen se escribe sobre todo el pendrive USB. Todo lo que haya en cada pendrive de este trabajo se borra para siempre. Conecte solo pendrives cuyos archivos se puedan perder.</translation>
    </message>
</context>
<context>
    <name>SizeText</name>
    <message numerus="yes">
        <source>%Ln byte(s)</source>
        <translation>
            <numerusform>%Ln byte</numerusform>
            <numerusform>%Ln bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SourcePage</name>
    <message>
        <source>[ Type the path to the source folder ]</source>
        <translation>[ Escriba la ruta de la carpeta de origen ]</translation>
    </message>
    <message>
        <source>[ Type the pen label ]</source>
        <translation>[ Etiqueta del pendrive ]</translation>
    </message>
    <message>
        <source>Type the path to the source folder with the files to copy to the USB pens.</source>
        <translation>Escriba la ruta de la carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>Calculating size… %1</source>
        <extracomment>Wait message to calculate source size</extracomment>
        <translation>Calculando el tamaño… %1</translation>
    </message>
    <message>
        <source>Change pen label</source>
        <translation>Cambiar la etiqueta del pendrive</translation>
    </message>
    <message>
        <source>The source folder has an autorun.inf file that sets the USB pen label to:
%1

Do you want to replace it with the label:
%2</source>
        <translation>La carpeta de origen tiene un archivo autorun.inf que asigna a los pendrives USB la etiqueta:
%1

¿Desea sustituirla por la etiqueta:
%2</translation>
    </message>
    <message>
        <source>Choose the source folder</source>
        <translation>Elegir la carpeta de origen</translation>
    </message>
    <message>
        <source>The files take %1. On a pen each file takes whole clusters of its file system, here counted at %2 each, so a pen needs more than the files&apos; size. Each pen is checked for its own clusters when the job takes it.</source>
        <extracomment>Tool tip of the space needed on each pen: %1 the files&apos; own size, %2 the size of a cluster.</extracomment>
        <translation>Los archivos ocupan %1. En un pendrive cada archivo ocupa clústeres enteros de su sistema de archivos, aquí contados de %2 cada uno, así que un pendrive necesita más que el tamaño de los archivos. Cada pendrive se comprueba con sus propios clústeres cuando el trabajo lo toma.</translation>
    </message>
    <message>
        <source>[ Type the path to the disk image ]</source>
        <translation>[ Escriba la ruta de la imagen de disco ]</translation>
    </message>
    <message>
        <source>Type the path to the disk image to write over each USB pen.</source>
        <translation>Escriba la ruta de la imagen de disco que se escribirá sobre cada pendrive USB.</translation>
    </message>
    <message>
        <source>Size of the image: %1</source>
        <extracomment>%1 the size of the disk image once unpacked.</extracomment>
        <translation>Tamaño de la imagen: %1</translation>
    </message>
    <message>
        <source>Size of the image: measured when the job starts</source>
        <translation>Tamaño de la imagen: se mide al empezar el trabajo</translation>
    </message>
    <message>
        <source>[ SHA-256 the image must have (optional) ]</source>
        <translation>[ SHA-256 que debe tener la imagen (opcional) ]</translation>
    </message>
    <message>
        <source>The image&apos;s SHA-256, 64 hexadecimal digits, as its maker publishes it; without one, a .sha256 file beside the image is used when there is one.</source>
        <translation>El SHA-256 de la imagen, 64 dígitos hexadecimales, tal como lo publica su autor; si no se da, se usa un archivo .sha256 junto a la imagen cuando lo hay.</translation>
    </message>
    <message>
        <source>A disk image brings its own file systems and label: it is written over each whole pen and each pen is read back and compared with it. The pens&apos; settings do not apply.</source>
        <translation>Una imagen de disco trae sus propios sistemas de archivos y etiqueta: se escribe sobre cada pendrive entero y cada pendrive se relee y se compara con ella. Los ajustes de los pendrives no se aplican.</translation>
    </message>
    <message>
        <source>Disk image</source>
        <translation>Imagen de disco</translation>
    </message>
    <message>
        <source>Source folder</source>
        <translation>Carpeta de origen</translation>
    </message>
    <message>
        <source>Choose the disk image</source>
        <translation>Elegir la imagen de disco</translation>
    </message>
    <message>
        <source>SHA-256 of the image</source>
        <translation>SHA-256 de la imagen</translation>
    </message>
    <message>
        <source>Disk images (*.img *.iso *.raw *.bin *.gz *.xz *.zst *.bz2 *.zip);;All files (*)</source>
        <translation>Imágenes de disco (*.img *.iso *.raw *.bin *.gz *.xz *.zst *.bz2 *.zip);;Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>SourceReader</name>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>no se puede abrir: %1</translation>
    </message>
    <message>
        <source>it is no longer a regular file</source>
        <translation>ya no es un archivo normal</translation>
    </message>
    <message>
        <source>it cannot be read: %1</source>
        <translation>no se puede leer: %1</translation>
    </message>
    <message>
        <source>it changed after the set listed it</source>
        <translation>cambió después de que el grupo lo listara</translation>
    </message>
    <message>
        <source>it changed while it was read</source>
        <translation>cambió mientras se leía</translation>
    </message>
</context>
<context>
    <name>SourceRules</name>
    <message>
        <source>Type or choose the folder to copy.</source>
        <translation>Escriba o elija la carpeta que desea copiar.</translation>
    </message>
    <message>
        <source>Give the whole path of the folder, from the root.</source>
        <translation>Indique la ruta completa de la carpeta, desde la raíz.</translation>
    </message>
    <message>
        <source>This folder does not exist.</source>
        <translation>Esta carpeta no existe.</translation>
    </message>
    <message>
        <source>This is a file; choose a folder.</source>
        <translation>Esto es un archivo; elija una carpeta.</translation>
    </message>
    <message>
        <source>This folder cannot be read.</source>
        <translation>No se puede leer esta carpeta.</translation>
    </message>
    <message>
        <source>This folder holds nothing to copy.</source>
        <translation>Esta carpeta no contiene nada que copiar.</translation>
    </message>
    <message>
        <source>Type or choose the disk image to write.</source>
        <translation>Escriba o elija la imagen de disco que se escribirá.</translation>
    </message>
    <message>
        <source>Give the whole path of the disk image, from the root.</source>
        <translation>Indique la ruta completa de la imagen de disco, desde la raíz.</translation>
    </message>
    <message>
        <source>This file does not exist.</source>
        <translation>Este archivo no existe.</translation>
    </message>
    <message>
        <source>This is a folder; choose a disk image.</source>
        <translation>Esto es una carpeta; elija una imagen de disco.</translation>
    </message>
    <message>
        <source>This file cannot be read.</source>
        <translation>Este archivo no se puede leer.</translation>
    </message>
    <message>
        <source>This is no disk image that can be written: %1</source>
        <translation>Esto no es una imagen de disco que se pueda escribir: %1</translation>
    </message>
    <message>
        <source>A SHA-256 is 64 hexadecimal digits.</source>
        <translation>Un SHA-256 tiene 64 dígitos hexadecimales.</translation>
    </message>
</context>
<context>
    <name>SystemTray</name>
    <message>
        <source>

Click on the message to stop appearing.</source>
        <translation>

Haga clic en el mensaje para que deje de aparecer.</translation>
    </message>
</context>
<context>
    <name>TargetWriter</name>
    <message>
        <source>the file has no name</source>
        <translation>el archivo no tiene nombre</translation>
    </message>
    <message>
        <source>the pen did not take the data: %1</source>
        <translation>el pendrive no aceptó los datos: %1</translation>
    </message>
    <message>
        <source>the pen is full</source>
        <translation>el pendrive está lleno</translation>
    </message>
    <message>
        <source>the pen is read-only</source>
        <translation>el pendrive es de solo lectura</translation>
    </message>
    <message>
        <source>the pen refuses the write (%1)</source>
        <translation>el pendrive rechaza la escritura (%1)</translation>
    </message>
    <message>
        <source>the name is too long for the pen&apos;s file system</source>
        <translation>el nombre es demasiado largo para el sistema de archivos del pendrive</translation>
    </message>
    <message>
        <source>the pen&apos;s file system cannot hold this name</source>
        <translation>el sistema de archivos del pendrive no admite este nombre</translation>
    </message>
    <message>
        <source>a file or link on the pen stands where a folder must be</source>
        <translation>hay un archivo o enlace en el pendrive donde debe ir una carpeta</translation>
    </message>
    <message>
        <source>the pen is gone</source>
        <translation>el pendrive ya no está</translation>
    </message>
    <message>
        <source>the pen is gone or failing (%1)</source>
        <translation>el pendrive ya no está o falla (%1)</translation>
    </message>
    <message>
        <source>its medium cannot be written: %1</source>
        <translation>su soporte no se puede escribir: %1</translation>
    </message>
    <message>
        <source>the set wrote an image to a pen taken for files</source>
        <translation>el grupo escribió una imagen en un pendrive tomado para archivos</translation>
    </message>
</context>
<context>
    <name>VolumeLabel</name>
    <message>
        <source>The label cannot hold control characters.</source>
        <translation>La etiqueta no puede contener caracteres de control.</translation>
    </message>
    <message>
        <source>The label cannot hold the character &quot;%1&quot;.</source>
        <translation>La etiqueta no puede contener el carácter «%1».</translation>
    </message>
    <message>
        <source>A FAT32 label cannot hold the character &quot;%1&quot;.</source>
        <translation>Una etiqueta FAT32 no puede contener el carácter «%1».</translation>
    </message>
    <message numerus="yes">
        <source>A FAT32 label holds at most %1 characters; this one has %n.</source>
        <translation>
            <numerusform>Una etiqueta FAT32 admite como máximo %1 caracteres; esta tiene %n.</numerusform>
            <numerusform>Una etiqueta FAT32 admite como máximo %1 caracteres; esta tiene %n.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>An NTFS label holds at most %1 characters; this one has %n.</source>
        <translation>
            <numerusform>Una etiqueta NTFS admite como máximo %1 caracteres; esta tiene %n.</numerusform>
            <numerusform>Una etiqueta NTFS admite como máximo %1 caracteres; esta tiene %n.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>WindowAccess</name>
    <message>
        <source>Pen label</source>
        <translation>Etiqueta del pendrive</translation>
    </message>
    <message>
        <source>Progress of the current set</source>
        <translation>Progreso del grupo actual</translation>
    </message>
    <message>
        <source>Progress of the whole job</source>
        <translation>Progreso de todo el trabajo</translation>
    </message>
</context>
</TS>
