<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>FormRules</name>
    <message>
        <source>A FAT32 pen keeps up to %1 characters, an NTFS pen %2.</source>
        <translation>Un pendrive FAT32 guarda hasta %1 caracteres; uno NTFS, %2.</translation>
    </message>
    <message>
        <source>A FAT32 pen keeps the first %1 characters: &quot;%2&quot;.</source>
        <translation>Un pendrive FAT32 guarda los primeros %1 caracteres: «%2».</translation>
    </message>
    <message>
        <source>NTFS keeps up to %1 characters.</source>
        <translation>NTFS guarda hasta %1 caracteres.</translation>
    </message>
    <message>
        <source>NTFS keeps the first %1 characters: &quot;%2&quot;.</source>
        <translation>NTFS guarda los primeros %1 caracteres: «%2».</translation>
    </message>
    <message>
        <source>FAT32 keeps up to %1 characters.</source>
        <translation>FAT32 guarda hasta %1 caracteres.</translation>
    </message>
    <message>
        <source>FAT32 keeps the first %1 characters: &quot;%2&quot;.</source>
        <translation>FAT32 guarda los primeros %1 caracteres: «%2».</translation>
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
        <source>the job asks for %1 copies; it can make 1 to %2</source>
        <translation>el trabajo pide %1 copias; puede hacer de 1 a %2</translation>
    </message>
    <message>
        <source>the job uses %1 USB ports; it can use 1 to %2, the number of copies</source>
        <translation>el trabajo usa %1 puertos USB; puede usar de 1 a %2, el número de copias</translation>
    </message>
    <message>
        <source>the job names no source folder</source>
        <translation>el trabajo no indica ninguna carpeta de origen</translation>
    </message>
    <message>
        <source>the source folder %1 does not exist</source>
        <translation>la carpeta de origen %1 no existe</translation>
    </message>
    <message>
        <source>the source folder %1 holds no file</source>
        <translation>la carpeta de origen %1 no contiene ningún archivo</translation>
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
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>Vexo need more USB pens.</source>
        <comment>Title for System tray message</comment>
        <translation>Vexo necesita más pendrives USB.</translation>
    </message>
    <message>
        <source>Please insert more USB pens.</source>
        <translation>Conecte más pendrives USB.</translation>
    </message>
    <message>
        <source>Preparing vexo job...</source>
        <translation>Preparando el trabajo de Vexo...</translation>
    </message>
    <message>
        <source>Please insert %1 USB pen drive%2.</source>
        <translation>Conecte %1 pendrive%2 USB.</translation>
    </message>
    <message>
        <source>The USB pen &lt;%1&gt; does not have enough disk space. It should have at least %2.</source>
        <translation>El pendrive USB &lt;%1&gt; no tiene capacidad suficiente. Debería tener al menos %2.</translation>
    </message>
    <message>
        <source>The USB pen &lt;%1&gt; does not have enough free space. It should have at least %2 available.</source>
        <translation>El pendrive USB &lt;%1&gt; no tiene suficiente espacio libre. Debería tener al menos %2 disponibles.</translation>
    </message>
    <message>
        <source>Drive %1 is ejected.</source>
        <translation>La unidad %1 se ha expulsado.</translation>
    </message>
    <message>
        <source>Drive %1 isn&apos;t ejected. &lt;b&gt;Remove manually.&lt;/b&gt;</source>
        <translation>La unidad %1 no se ha expulsado. &lt;b&gt;Retírela a mano.&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Copy process finished sucessefully for drive %1.</source>
        <translation>La copia ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Copy process failed for drive %1.</source>
        <translation>La copia ha fallado en la unidad %1.</translation>
    </message>
    <message>
        <source>Please remove USB pens from all drives and insert more %1 pen%2.</source>
        <comment>%1 - pen number; %2 - pen(s)</comment>
        <translation>Retire los pendrives USB de todas las unidades y conecte %1 pendrive%2 más.</translation>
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
        <source>Starting formating process for drive %1.</source>
        <translation>Empieza el formateo de la unidad %1.</translation>
    </message>
    <message>
        <source>Set label ( %1 ) for USB pen drive %2.</source>
        <translation>Asignando la etiqueta ( %1 ) al pendrive USB %2.</translation>
    </message>
    <message>
        <source>Starting copying process for drive %1.</source>
        <translation>Empieza la copia en la unidad %1.</translation>
    </message>
    <message>
        <source>Starting virus protection process for drive %1.</source>
        <translation>Empieza la protección antivirus de la unidad %1.</translation>
    </message>
    <message>
        <source>Starting check integrity process for drive %1.</source>
        <translation>Empieza la comprobación de integridad de la unidad %1.</translation>
    </message>
    <message>
        <source>Starting eject process for drive %1.</source>
        <translation>Expulsando la unidad %1.</translation>
    </message>
    <message>
        <source>Formating process finished successfully for drive %1.</source>
        <translation>El formateo ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Formating process failed for drive %1.</source>
        <translation>El formateo ha fallado en la unidad %1.</translation>
    </message>
    <message>
        <source>Labeling process finished sucessefully for drive %1.</source>
        <translation>El etiquetado ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Labeling process failed for drive %1.</source>
        <translation>El etiquetado ha fallado en la unidad %1.</translation>
    </message>
    <message>
        <source>Virus protection process finished sucessefully for drive %1.</source>
        <translation>La protección antivirus ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Virus protection process failed for drive %1.</source>
        <translation>La protección antivirus ha fallado en la unidad %1.</translation>
    </message>
    <message>
        <source>Check integrity process finished sucessefully for drive %1.</source>
        <translation>La comprobación de integridad ha terminado correctamente en la unidad %1.</translation>
    </message>
    <message>
        <source>Check integrity process failed for drive %1.</source>
        <translation>La comprobación de integridad ha fallado en la unidad %1.</translation>
    </message>
    <message>
        <source>Drive %1 isn&apos;t ejected.</source>
        <translation>La unidad %1 no se ha expulsado.</translation>
    </message>
</context>
<context>
    <name>PenCopier</name>
    <message>
        <source>[ Type the path to the source folder ]</source>
        <translation>[ Escriba la ruta de la carpeta de origen ]</translation>
    </message>
    <message>
        <source>[ Type the pen label ]</source>
        <translation>[ Etiqueta del pendrive ]</translation>
    </message>
    <message>
        <source>Type the path to the source folder with the files to be copied to the USB pens.</source>
        <translation>Escriba la ruta de la carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>NTFS</source>
        <translation>NTFS</translation>
    </message>
    <message>
        <source>NTFS ( Vista/7 required)</source>
        <translation>NTFS (requiere Vista/7)</translation>
    </message>
    <message>
        <source>Click to show the full Vexo copy process report.</source>
        <translation>Haga clic para ver el informe completo del proceso de copia de Vexo.</translation>
    </message>
    <message>
        <source>Click to hide the full Vexo copy process report.</source>
        <translation>Haga clic para ocultar el informe completo del proceso de copia de Vexo.</translation>
    </message>
    <message>
        <source>The source path selected already has a autorun.inf file that sets the USB pen label to:
</source>
        <translation>La carpeta de origen seleccionada ya tiene un archivo autorun.inf que asigna a los pendrives USB la etiqueta:
</translation>
    </message>
    <message>
        <source>

 Do you want to replace it by the label:
</source>
        <translation>

¿Desea sustituirla por la etiqueta:
</translation>
    </message>
    <message>
        <source>Change pen label</source>
        <translation>Cambiar la etiqueta del pendrive</translation>
    </message>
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
        <source>open Directory</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>Show the full report</source>
        <translation>Mostrar el informe completo</translation>
    </message>
    <message>
        <source>Hide the full report</source>
        <translation>Ocultar el informe completo</translation>
    </message>
    <message>
        <source>Source folder</source>
        <translation>Carpeta de origen</translation>
    </message>
    <message>
        <source>Pen label</source>
        <translation>Etiqueta del pendrive</translation>
    </message>
    <message>
        <source>Current pen step</source>
        <translation>Paso actual de los pendrives</translation>
    </message>
    <message>
        <source>Total progress of job</source>
        <translation>Progreso total del trabajo</translation>
    </message>
    <message>
        <source>Choose the source folder</source>
        <translation>Elegir la carpeta de origen</translation>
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
        <source>You have only %1 pen%2.
Are you sure you want to force the process?</source>
        <translation>Solo tiene %1 pendrive%2.
¿Seguro que desea forzar el proceso?</translation>
    </message>
    <message>
        <source>Calculating size… %1</source>
        <extracomment>Wait message to calculate source size</extracomment>
        <translation>Calculando el tamaño… %1</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>A job is running: abort it and quit?</source>
        <translation>Hay un trabajo en curso: ¿interrumpirlo y salir?</translation>
    </message>
    <message numerus="yes">
        <source>Take out the used USB pen(s) %1.</source>
        <translation>
            <numerusform>Retire el pendrive USB usado %1.</numerusform>
            <numerusform>Retire los pendrives USB usados %1.</numerusform>
        </translation>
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
        <source>Select the files you want to copy to the USB pens and how do you want to copy them.</source>
        <translation>Elija los archivos que desea copiar en los pendrives USB y cómo quiere copiarlos.</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Revisión</translation>
    </message>
    <message>
        <source>Review all settings before start copying to the USB pens.</source>
        <translation>Revise toda la configuración antes de empezar a copiar en los pendrives USB.</translation>
    </message>
    <message>
        <source>Vexo Copy</source>
        <translation>Copia Vexo</translation>
    </message>
    <message>
        <source>Process of copying the files to the USB pens. You just need to plug and unplug the USB pens.</source>
        <translation>Proceso de copia de los archivos en los pendrives USB. Solo tiene que conectar y desconectar los pendrives.</translation>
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
        <source>Select the source folder.</source>
        <translation>Seleccione la carpeta de origen.</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Select the source folder with the files to be copied to the USB pens.</source>
        <translation>Seleccione la carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>Click to open dialog to choose the source folder with the files to be copied to the USB pens.</source>
        <translation>Haga clic para abrir un cuadro de diálogo y elegir la carpeta de origen con los archivos que se copiarán en los pendrives USB.</translation>
    </message>
    <message>
        <source>Space required in each USB pen : %1</source>
        <translation>Espacio necesario en cada pendrive USB: %1</translation>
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
        <source>Click to enable integrity check on the files copied to the USB pens.</source>
        <translation>Haga clic para comprobar la integridad de los archivos copiados en los pendrives USB.</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>Rápida</translation>
    </message>
    <message>
        <source>Click to enable quick integrity check for each file copied.</source>
        <translation>Haga clic para activar la comprobación rápida de cada archivo copiado.</translation>
    </message>
    <message>
        <source>Click to enable Cyclic Redundancy Check for each file copied.</source>
        <translation>Haga clic para comparar la suma MD5 de cada archivo copiado.</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Formatear</translation>
    </message>
    <message>
        <source>Click to enable the format of the USB pens.</source>
        <translation>Haga clic para formatear los pendrives USB.</translation>
    </message>
    <message>
        <source>Click to format the USB pens using the FAT32 file system.</source>
        <translation>Haga clic para formatear los pendrives USB con el sistema de archivos FAT32.</translation>
    </message>
    <message>
        <source>Virus Protection</source>
        <translation>Protección antivirus</translation>
    </message>
    <message>
        <source>This method is 99% eficiente agains pen virus but required Format NTFS on all pens.</source>
        <translation>Eficaz al 99 % contra los virus de pendrive; requiere formatear en NTFS.</translation>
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
        <source>Number of copies</source>
        <translation>Número de copias</translation>
    </message>
    <message>
        <source>Enter how many copies of this folder you want to make. You will need this amount of USB pens.</source>
        <translation>Indique cuántas copias de esta carpeta desea hacer. Necesitará ese mismo número de pendrives USB.</translation>
    </message>
    <message>
        <source>USB Ports</source>
        <translation>Puertos USB</translation>
    </message>
    <message>
        <source>Enter how many USB ports will be used simultaneously for the copy process.</source>
        <translation>Indique cuántos puertos USB se usarán a la vez durante la copia.</translation>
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
        <source>Click to start the process of copying the USB pens.</source>
        <translation>Haga clic para empezar a copiar los pendrives USB.</translation>
    </message>
    <message>
        <source>Start to copy USB pens</source>
        <translation>Empezar a copiar los pendrives USB</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Registro</translation>
    </message>
    <message>
        <source>Log of copy process.</source>
        <translation>Registro del proceso de copia.</translation>
    </message>
    <message>
        <source>Elapsed time: %1</source>
        <translation>Tiempo transcurrido: %1</translation>
    </message>
    <message>
        <source>%1 pen%2</source>
        <translation>%1 pendrive%2</translation>
    </message>
    <message>
        <source>Current pen step.</source>
        <translation>Paso actual de los pendrives.</translation>
    </message>
    <message>
        <source>Overall %1/%2 </source>
        <translation>Total %1/%2 </translation>
    </message>
    <message>
        <source>Total progress of job.</source>
        <translation>Progreso total del trabajo.</translation>
    </message>
    <message>
        <source>Cancel copy</source>
        <translation>Cancelar la copia</translation>
    </message>
    <message>
        <source>Abort process.</source>
        <translation>Interrumpir el proceso.</translation>
    </message>
    <message>
        <source>Abort process</source>
        <translation>Interrumpir el proceso</translation>
    </message>
    <message>
        <source>Force Copy</source>
        <translation>Forzar la copia</translation>
    </message>
    <message>
        <source>Force to continue job.</source>
        <translation>Forzar la continuación del trabajo.</translation>
    </message>
    <message>
        <source>Force to continue job</source>
        <translation>Forzar la continuación del trabajo</translation>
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
        <source>Click to show the full Vexo copy process report.</source>
        <translation>Haga clic para ver el informe completo del proceso de copia de Vexo.</translation>
    </message>
    <message>
        <source>Vexo copy process report.</source>
        <translation>Informe del proceso de copia de Vexo.</translation>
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
        <source>Restart process</source>
        <translation>Repetir proceso</translation>
    </message>
    <message>
        <source>Click to repeat the current Vexo job.</source>
        <translation>Haga clic para repetir el trabajo actual de Vexo.</translation>
    </message>
    <message>
        <source>Repeat this Vexo job</source>
        <translation>Repetir este trabajo de Vexo</translation>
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
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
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
        <source>Enable setting &amp;USB ports</source>
        <translation>Permitir elegir los puertos &amp;USB</translation>
    </message>
    <message>
        <source>Autorun lock: %1</source>
        <translation>Bloqueo de autorun: %1</translation>
    </message>
    <message>
        <source>USB pens left incomplete: %1</source>
        <translation>Pendrives USB incompletos: %1</translation>
    </message>
</context>
<context>
    <name>PenModel</name>
    <message>
        <source>USB pen %1: plugged in</source>
        <extracomment>Spoken name of a red lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pendrive USB %1: conectado</translation>
    </message>
    <message>
        <source>USB pen %1: being copied</source>
        <extracomment>Spoken name of a yellow lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pendrive USB %1: copiándose</translation>
    </message>
    <message>
        <source>USB pen %1: ready</source>
        <extracomment>Spoken name of a green lamp; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pendrive USB %1: lista</translation>
    </message>
    <message>
        <source>Free USB port</source>
        <extracomment>Spoken name of a grey lamp, a port with no pen.</extracomment>
        <translation>Puerto USB libre</translation>
    </message>
    <message>
        <source>USB pen %1: used, take it out</source>
        <extracomment>Spoken name of a grey lamp with a letter; %1 is the pen&apos;s drive letter.</extracomment>
        <translation>Pendrive USB %1: usado, retírelo</translation>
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
        <source>Sucessfull</source>
        <translation>Correcto</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Con error</translation>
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
</context>
</TS>
